import { cpfValido, lerMoeda, soDigitos } from '../../core/formatacao';
import { ITENS_CHECKLIST, type EstadoChecklist, type TipoSenha } from '../vocabulario';
import { passosDoPadrao } from './senha';

export interface FormNovaOs {
  cliente_id: string | null;
  cliente_nome: string;
  cliente_telefone: string;
  cliente_cpf: string;
  marca: string;
  modelo: string;
  cor: string;
  imei: string;
  senha_tipo: TipoSenha;
  senha_valor: string;
  defeito_relatado: string;
  acessorios: string;
  data_previsao: string;
  garantia_dias: string;
  orcamento: string;
}

export function formInicial(): FormNovaOs {
  return {
    cliente_id: null,
    cliente_nome: '',
    cliente_telefone: '',
    cliente_cpf: '',
    marca: '',
    modelo: '',
    cor: '',
    imei: '',
    senha_tipo: 'nenhuma',
    senha_valor: '',
    defeito_relatado: '',
    acessorios: '',
    data_previsao: '',
    garantia_dias: '90',
    orcamento: '',
  };
}

export type ChecklistForm = Record<string, EstadoChecklist>;

export function checklistInicial(): ChecklistForm {
  return Object.fromEntries(ITENS_CHECKLIST.map((item) => [item, 'nao_testado' as EstadoChecklist]));
}

export function avisoCpf(cpf: string): string | undefined {
  const d = soDigitos(cpf);
  return d.length === 11 && !cpfValido(d) ? 'Esse CPF não fecha; confira antes de imprimir' : undefined;
}

/** Luhn over the 15 digits: every second digit from the left doubled. */
export function imeiFecha(imei: string): boolean {
  let soma = 0;
  for (let i = 0; i < imei.length; i++) {
    let n = imei.charCodeAt(i) - 48;
    if (i % 2 === 1) {
      n *= 2;
      if (n > 9) n -= 9;
    }
    soma += n;
  }
  return soma % 10 === 0;
}

export function avisoImei(imei: string): string | undefined {
  const d = soDigitos(imei);
  if (d.length >= 1 && d.length <= 14) return `${d.length} de 15 dígitos`;
  if (d.length === 15 && !imeiFecha(d)) return 'Esse IMEI não fecha; confira um dígito trocado';
  return undefined;
}

export type CampoNovaOs =
  | 'cliente_nome'
  | 'cliente_telefone'
  | 'marca'
  | 'modelo'
  | 'defeito_relatado'
  | 'garantia_dias'
  | 'data_previsao'
  | 'senha';

export type ErrosNovaOs = Partial<Record<CampoNovaOs, string>>;

/** Checked on "Abrir OS"; `hoje` is the local date "yyyy-MM-dd". */
export function validarNovaOs(f: FormNovaOs, hoje: string): ErrosNovaOs {
  const erros: ErrosNovaOs = {};
  if (f.cliente_nome.trim().length < 2) erros.cliente_nome = 'Informe o nome do cliente';
  if (soDigitos(f.cliente_telefone).length < 10) erros.cliente_telefone = 'Telefone incompleto';
  if (f.marca.trim() === '') erros.marca = 'Informe a marca';
  if (f.modelo.trim() === '') erros.modelo = 'Informe o modelo';
  if (f.defeito_relatado.trim().length < 3) erros.defeito_relatado = 'Descreva o defeito relatado';
  const garantia = soDigitos(f.garantia_dias);
  if (garantia === '') erros.garantia_dias = 'Informe os dias de garantia';
  else if (Number(garantia) > 3650) erros.garantia_dias = 'Garantia longa demais';
  // ISO dates compare correctly as text.
  if (f.data_previsao !== '' && f.data_previsao < hoje)
    erros.data_previsao = 'A previsão não pode ser antes de hoje';
  if (f.senha_tipo === 'numerica' && soDigitos(f.senha_valor).length < 4)
    erros.senha = 'A senha numérica tem pelo menos 4 dígitos';
  if (f.senha_tipo === 'padrao' && passosDoPadrao(f.senha_valor).length < 4) erros.senha = 'Ligue pelo menos 4 pontos';
  return erros;
}

/** The chosen day at 18:00 local time, as an instant. */
export function previsaoParaInstante(data: string): string | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(data);
  if (!m) return null;
  const [ano, mes, dia] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const d = new Date(ano, mes - 1, dia, 18, 0, 0, 0);
  if (d.getFullYear() !== ano || d.getMonth() !== mes - 1 || d.getDate() !== dia) return null;
  return d.toISOString();
}

function ouNulo(texto: string): string | null {
  const t = texto.trim();
  return t === '' ? null : t;
}

/** Every named parameter of `criar_ordem`, from the form as typed. */
export function parametrosCriarOrdem(f: FormNovaOs, checklist: ChecklistForm, forcarNovoCliente: boolean) {
  const cpf = soDigitos(f.cliente_cpf);
  const imei = soDigitos(f.imei);
  return {
    p_cliente_id: f.cliente_id,
    p_cliente_nome: f.cliente_nome.trim(),
    p_cliente_telefone: soDigitos(f.cliente_telefone),
    p_cliente_cpf: cpf === '' ? null : cpf,
    p_marca: f.marca.trim(),
    p_modelo: f.modelo.trim(),
    p_cor: ouNulo(f.cor),
    p_imei: imei === '' ? null : imei,
    p_senha_tipo: f.senha_tipo,
    p_senha_valor: f.senha_tipo === 'nenhuma' ? null : f.senha_valor === '' ? null : f.senha_valor,
    p_defeito: f.defeito_relatado.trim(),
    p_acessorios: ouNulo(f.acessorios),
    p_data_previsao: previsaoParaInstante(f.data_previsao),
    p_garantia_dias: Number(soDigitos(f.garantia_dias) || '0'),
    p_orcamento: lerMoeda(f.orcamento),
    p_checklist: ITENS_CHECKLIST.map((item) => ({ item, estado: checklist[item] ?? 'nao_testado' })),
    p_forcar_novo_cliente: forcarNovoCliente,
  };
}

export type ParametrosCriarOrdem = ReturnType<typeof parametrosCriarOrdem>;

/** The procedure's refusal of a new customer whose phone is taken. */
export class ClienteExistente extends Error {
  constructor(
    readonly clienteId: string,
    readonly clienteNome: string | null,
  ) {
    super(`cliente_existente:${clienteId}`);
    this.name = 'ClienteExistente';
  }
}

export function lerClienteExistente(erro: { message?: string; hint?: string | null }): ClienteExistente | null {
  const m = /cliente_existente:\s*([0-9a-f-]{36})/i.exec(erro.message ?? '');
  if (!m || !m[1]) return null;
  const nome = erro.hint && erro.hint.trim() !== '' ? erro.hint : null;
  return new ClienteExistente(m[1], nome);
}

/** The owner dialog offers a rename only for a real, different name (case aside). */
export function ofereceRenomear(nomeDigitado: string, nomeCadastrado: string): boolean {
  const t = nomeDigitado.trim();
  return t.length > 1 && t.toLocaleLowerCase('pt-BR') !== nomeCadastrado.toLocaleLowerCase('pt-BR');
}
