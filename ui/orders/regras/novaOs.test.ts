import { describe, expect, it } from 'vitest';
import {
  avisoCpf,
  avisoImei,
  formInicial,
  checklistInicial,
  lerClienteExistente,
  ofereceRenomear,
  parametrosCriarOrdem,
  previsaoParaInstante,
  validarNovaOs,
  type FormNovaOs,
} from './novaOs';

const valido: FormNovaOs = {
  ...formInicial(),
  cliente_nome: 'Ana Souza',
  cliente_telefone: '(11) 98888-7777',
  marca: 'Samsung',
  modelo: 'A12',
  defeito_relatado: 'não liga',
};

describe('intake validation', () => {
  const hoje = '2025-06-10';
  it('accepts a complete form', () => {
    expect(validarNovaOs(valido, hoje)).toEqual({});
  });

  it.each([
    [{ cliente_nome: ' a ' }, 'cliente_nome', 'Informe o nome do cliente'],
    [{ cliente_telefone: '(11) 9888-777' }, 'cliente_telefone', 'Telefone incompleto'],
    [{ marca: '  ' }, 'marca', 'Informe a marca'],
    [{ modelo: '' }, 'modelo', 'Informe o modelo'],
    [{ defeito_relatado: ' ab ' }, 'defeito_relatado', 'Descreva o defeito relatado'],
    [{ garantia_dias: '' }, 'garantia_dias', 'Informe os dias de garantia'],
    [{ garantia_dias: '3651' }, 'garantia_dias', 'Garantia longa demais'],
    [{ data_previsao: '2025-06-09' }, 'data_previsao', 'A previsão não pode ser antes de hoje'],
    [{ senha_tipo: 'numerica', senha_valor: '123' }, 'senha', 'A senha numérica tem pelo menos 4 dígitos'],
    [{ senha_tipo: 'padrao', senha_valor: '0-1-2' }, 'senha', 'Ligue pelo menos 4 pontos'],
  ] as const)('%j → %s', (mudanca, campo, mensagem) => {
    expect(validarNovaOs({ ...valido, ...mudanca }, hoje)).toEqual({ [campo]: mensagem });
  });

  it.each([
    [{ garantia_dias: '0' }],
    [{ garantia_dias: '3650' }],
    [{ data_previsao: '2025-06-10' }],
    [{ senha_tipo: 'padrao', senha_valor: '0-1-2-5' }],
    [{ senha_tipo: 'numerica', senha_valor: '1234' }],
  ] as const)('accepts %j', (mudanca) => {
    expect(validarNovaOs({ ...valido, ...mudanca }, hoje)).toEqual({});
  });
});

describe('intake warnings', () => {
  it.each([
    ['', undefined],
    ['35693803564380', '14 de 15 dígitos'],
    ['3', '1 de 15 dígitos'],
    ['356938035643809', undefined],
    ['356938035643808', 'Esse IMEI não fecha; confira um dígito trocado'],
  ])('IMEI %j', (imei, aviso) => {
    expect(avisoImei(imei)).toBe(aviso);
  });

  it.each([
    ['529.982.247-25', undefined],
    ['529.982.247-26', 'Esse CPF não fecha; confira antes de imprimir'],
    ['529.982.247', undefined],
  ])('CPF %j', (cpf, aviso) => {
    expect(avisoCpf(cpf)).toBe(aviso);
  });
});

describe('criar_ordem parameters', () => {
  it('sends trimmed texts, digits, nulls for empties and the whole checklist in order', () => {
    const checklist = { ...checklistInicial(), tela: 'avariado' as const, molhou: 'ok' as const };
    const p = parametrosCriarOrdem(
      {
        ...valido,
        cliente_nome: ' Ana Souza ',
        cliente_cpf: '529.982.247-25',
        cor: ' ',
        imei: '35693803564380',
        senha_tipo: 'numerica',
        senha_valor: '1234',
        acessorios: ' capinha ',
        data_previsao: '2025-06-12',
        garantia_dias: '030',
        orcamento: '1.234,50',
      },
      checklist,
      true,
    );
    expect(p).toMatchObject({
      p_cliente_id: null,
      p_cliente_nome: 'Ana Souza',
      p_cliente_telefone: '11988887777',
      p_cliente_cpf: '52998224725',
      p_cor: null,
      p_imei: '35693803564380',
      p_senha_tipo: 'numerica',
      p_senha_valor: '1234',
      p_acessorios: 'capinha',
      p_garantia_dias: 30,
      p_orcamento: 1234.5,
      p_forcar_novo_cliente: true,
    });
    const previsao = new Date(p.p_data_previsao!);
    expect([previsao.getDate(), previsao.getHours()]).toEqual([12, 18]);
    expect(p.p_checklist).toHaveLength(10);
    expect(p.p_checklist[0]).toEqual({ item: 'tela', estado: 'avariado' });
    expect(p.p_checklist[8]).toEqual({ item: 'molhou', estado: 'ok' });
    expect(p.p_checklist[9]).toEqual({ item: 'já foi aberto', estado: 'nao_testado' });
  });

  it('sends null for a lock of kind "nenhuma", an empty quote as 0 and no forecast as null', () => {
    const p = parametrosCriarOrdem({ ...valido, senha_tipo: 'nenhuma', senha_valor: '0-1-2-3' }, checklistInicial(), false);
    expect(p).toMatchObject({ p_senha_valor: null, p_orcamento: 0, p_data_previsao: null, p_cliente_cpf: null });
  });

  it.each(['', '2025-02-30', 'amanhã'])('reads an unusable forecast %j as none', (data) => {
    expect(previsaoParaInstante(data)).toBeNull();
  });
});

describe('customer lookups', () => {
  const id = '0b7e4d2c-1f3a-4c5b-9d8e-7f6a5b4c3d2e';
  it.each([
    [{ message: `cliente_existente:${id}`, hint: 'Maria' }, { clienteId: id, clienteNome: 'Maria' }],
    [{ message: `CLIENTE_EXISTENTE: ${id.toUpperCase()}`, hint: null }, { clienteId: id.toUpperCase(), clienteNome: null }],
    [{ message: 'duplicate key', hint: 'x' }, null],
  ])('reads the phone clash from %j', (erro, esperado) => {
    const r = lerClienteExistente(erro);
    expect(r && { clienteId: r.clienteId, clienteNome: r.clienteNome }).toEqual(esperado);
  });

  it.each([
    ['Maria Souza', 'maria souza', false],
    ['Maria de Souza', 'Maria Souza', true],
    [' M ', 'Maria', false],
    ['ÉRICA', 'érica', false],
  ])('rename offered for typed %j over %j: %s', (digitado, cadastrado, esperado) => {
    expect(ofereceRenomear(digitado, cadastrado)).toBe(esperado);
  });

});
