import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { ArrowLeft } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { idDoEnvio } from '../../core/umaVez';
import { diaIsoDaqui, hojeIso, mascaraCpf, mascaraMoeda, mascaraTelefone, nomeProprio, soDigitos } from '../../core/formatacao';
import { clientesPorTelefone, renomearCliente, type ClienteEncontrado } from '../api/clientes';
import { criarOrdem } from '../api/criarOrdem';
import { Alerta, Botao, Campo, CampoTexto } from '../kit';
import { BuscaCliente } from '../nova/BuscaCliente';
import { ChecklistEntrada } from '../nova/ChecklistEntrada';
import { DialogoDono } from '../nova/DialogoDono';
import { EntradaSenha } from '../nova/EntradaSenha';
import {
  avisoCpf,
  avisoImei,
  checklistInicial,
  ClienteExistente,
  formInicial,
  parametrosCriarOrdem,
  validarNovaOs,
  type ErrosNovaOs,
  type FormNovaOs,
} from '../regras/novaOs';

const PRESETS: [string, number][] = [
  ['hoje', 0],
  ['+1', 1],
  ['+3', 3],
  ['+7', 7],
];

function Secao({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <section className="rounded-lg border border-borda bg-superficie p-4">
      <h2 className="mb-3 text-sm font-semibold tracking-wide text-texto-fraco uppercase">{titulo}</h2>
      {children}
    </section>
  );
}

/** "/os/nova": the counter intake that opens an order with one call. */
export function NovaOsTela() {
  const navigate = useNavigate();
  const [form, setForm] = useState<FormNovaOs>(formInicial);
  const [checklist, setChecklist] = useState(checklistInicial);
  const [selecionado, setSelecionado] = useState<ClienteEncontrado | null>(null);
  const [candidatos, setCandidatos] = useState<ClienteEncontrado[]>([]);
  const [donoAberto, setDonoAberto] = useState(false);
  const [forcarNovoCliente, setForcarNovoCliente] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [erros, setErros] = useState<ErrosNovaOs>({});
  const [abrindo, setAbrindo] = useState(false);
  const [idDaOrdem] = useState(idDoEnvio);

  const mudar = <K extends keyof FormNovaOs>(campo: K, valor: FormNovaOs[K]) => setForm((f) => ({ ...f, [campo]: valor }));

  function selecionar(c: ClienteEncontrado) {
    setSelecionado(c);
    setCandidatos([]);
    setForcarNovoCliente(false);
    setForm((f) => ({
      ...f,
      cliente_id: c.id,
      cliente_nome: c.nome,
      cliente_telefone: mascaraTelefone(c.telefone ?? ''),
      cliente_cpf: c.cpf ? mascaraCpf(c.cpf) : '',
    }));
  }

  function trocar() {
    setSelecionado(null);
    setForm((f) => ({ ...f, cliente_id: null, cliente_nome: '', cliente_telefone: '', cliente_cpf: '' }));
  }

  async function conferirTelefone() {
    if (selecionado || forcarNovoCliente || soDigitos(form.cliente_telefone).length < 10) return;
    try {
      const achados = await clientesPorTelefone(form.cliente_telefone);
      if (achados.length > 0) {
        setCandidatos(achados);
        setDonoAberto(true);
      }
    } catch {
      // A failed lookup never blocks the intake.
    }
  }

  async function renomear(c: ClienteEncontrado, nome: string) {
    try {
      await renomearCliente(c.id, nome);
      selecionar({ ...c, nome });
    } catch (e) {
      setErro(traduzirErro(e));
    } finally {
      setDonoAberto(false);
    }
  }

  async function abrir() {
    const encontrados = validarNovaOs(form, hojeIso());
    setErros(encontrados);
    if (Object.keys(encontrados).length > 0) return;
    setErro(null);
    setAbrindo(true);
    try {
      const criada = await criarOrdem(
        parametrosCriarOrdem(form, checklist, forcarNovoCliente),
        idDaOrdem([form, checklist, forcarNovoCliente]),
      );
      navigate('/ordens', { replace: true, state: { criada: criada.numero } });
    } catch (e) {
      if (e instanceof ClienteExistente) {
        setCandidatos([
          { id: e.clienteId, nome: e.clienteNome ?? 'um cliente', telefone: soDigitos(form.cliente_telefone), cpf: null },
        ]);
        setDonoAberto(true);
      } else {
        setErro(traduzirErro(e));
      }
      setAbrindo(false);
    }
  }

  const bloqueado = selecionado !== null;

  return (
    <div className="flex min-h-full flex-col">
      <div className="flex flex-1 flex-col gap-4 p-4">
        <header className="flex items-center gap-3">
          <Botao variante="fantasma" onClick={() => navigate('/ordens')}>
            <ArrowLeft size={16} /> Voltar
          </Botao>
          <h1 className="text-xl font-semibold">Nova OS</h1>
        </header>

        {erro && <Alerta tom="erro">{erro}</Alerta>}

        <Secao titulo="Cliente">
          <div className="flex flex-col gap-3">
            <BuscaCliente selecionado={selecionado} onSelecionar={selecionar} onTrocar={trocar} />
            {forcarNovoCliente && (
              <Alerta>
                Cliente novo com um telefone que já existe na loja. É o caso de marido e esposa ou mãe e filho que dividem o
                número.
              </Alerta>
            )}
            <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
              <Campo
                rotulo="Nome"
                value={form.cliente_nome}
                disabled={bloqueado}
                erro={erros.cliente_nome}
                onChange={(e) => mudar('cliente_nome', e.target.value)}
                onBlur={() => mudar('cliente_nome', nomeProprio(form.cliente_nome))}
              />
              <Campo
                rotulo="Telefone"
                inputMode="tel"
                value={form.cliente_telefone}
                disabled={bloqueado}
                erro={erros.cliente_telefone}
                onChange={(e) => {
                  mudar('cliente_telefone', mascaraTelefone(e.target.value));
                  setForcarNovoCliente(false);
                }}
                onBlur={() => void conferirTelefone()}
              />
              <Campo
                rotulo="CPF"
                dica="Opcional"
                inputMode="numeric"
                value={form.cliente_cpf}
                disabled={bloqueado}
                alerta={avisoCpf(form.cliente_cpf)}
                onChange={(e) => mudar('cliente_cpf', mascaraCpf(e.target.value))}
              />
            </div>
          </div>
        </Secao>

        <Secao titulo="Aparelho">
          <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
            <Campo rotulo="Marca" value={form.marca} erro={erros.marca} onChange={(e) => mudar('marca', e.target.value)} />
            <Campo rotulo="Modelo" value={form.modelo} erro={erros.modelo} onChange={(e) => mudar('modelo', e.target.value)} />
            <Campo rotulo="Cor" dica="Opcional" value={form.cor} onChange={(e) => mudar('cor', e.target.value)} />
            <Campo
              rotulo="IMEI"
              dica="Opcional · *#06# no teclado do aparelho"
              inputMode="numeric"
              value={form.imei}
              alerta={avisoImei(form.imei)}
              onChange={(e) => mudar('imei', soDigitos(e.target.value).slice(0, 15))}
            />
          </div>
          <div className="mt-4">
            <EntradaSenha
              tipo={form.senha_tipo}
              valor={form.senha_valor}
              erro={erros.senha}
              onMudar={(tipo, valor) => setForm((f) => ({ ...f, senha_tipo: tipo, senha_valor: valor }))}
            />
          </div>
        </Secao>

        <Secao titulo="Atendimento">
          <div className="flex flex-col gap-3">
            <CampoTexto
              rotulo="Defeito relatado"
              placeholder="O que o cliente disse, nas palavras dele"
              value={form.defeito_relatado}
              erro={erros.defeito_relatado}
              onChange={(e) => mudar('defeito_relatado', e.target.value)}
            />
            <Campo
              rotulo="Acessórios entregues junto"
              placeholder="Capinha, película, chip, cartão de memória…"
              dica="Sai na via impressa; é o que encerra discussão na entrega"
              value={form.acessorios}
              onChange={(e) => mudar('acessorios', e.target.value)}
            />
            <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
              <Campo
                rotulo="Previsão de entrega"
                type="date"
                dica="Opcional"
                min={hojeIso()}
                value={form.data_previsao}
                erro={erros.data_previsao}
                onChange={(e) => mudar('data_previsao', e.target.value)}
                acessorio={PRESETS.map(([rotulo, dias]) => {
                  const data = diaIsoDaqui(dias);
                  const ativo = form.data_previsao === data;
                  return (
                    <button
                      key={rotulo}
                      type="button"
                      aria-pressed={ativo}
                      onClick={() => mudar('data_previsao', data)}
                      className={`rounded px-1.5 text-xs ${ativo ? 'bg-acento text-white' : 'text-acento hover:bg-acento-fraco'}`}
                    >
                      {rotulo}
                    </button>
                  );
                })}
              />
              <Campo
                rotulo="Garantia (dias)"
                inputMode="numeric"
                value={form.garantia_dias}
                erro={erros.garantia_dias}
                onFocus={(e) => e.target.select()}
                onChange={(e) => mudar('garantia_dias', soDigitos(e.target.value).slice(0, 4))}
              />
              <Campo
                rotulo="Orçamento inicial"
                prefixo="R$"
                placeholder="0,00"
                inputMode="numeric"
                dica="Vira a primeira linha de serviço"
                value={form.orcamento}
                onChange={(e) => mudar('orcamento', mascaraMoeda(e.target.value))}
              />
            </div>
          </div>
        </Secao>

        <Secao titulo="Checklist de entrada">
          <ChecklistEntrada estados={checklist} onMudar={(item, estado) => setChecklist((c) => ({ ...c, [item]: estado }))} />
        </Secao>
      </div>

      <footer className="sticky bottom-0 flex justify-end gap-2 border-t border-borda bg-superficie px-4 py-3">
        <Botao onClick={() => navigate('/painel')}>Cancelar</Botao>
        <Botao variante="primario" disabled={abrindo} onClick={() => void abrir()}>
          {abrindo ? 'Abrindo…' : 'Abrir OS'}
        </Botao>
      </footer>

      {donoAberto && candidatos.length > 0 && (
        <DialogoDono
          candidatos={candidatos}
          nomeDigitado={form.cliente_nome}
          onFechar={() => setDonoAberto(false)}
          onMesmaPessoa={(c) => {
            selecionar(c);
            setDonoAberto(false);
          }}
          onRenomear={renomear}
          onOutraPessoa={() => {
            setForcarNovoCliente(true);
            setCandidatos([]);
            setDonoAberto(false);
          }}
        />
      )}
    </div>
  );
}
