import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { Plus, RefreshCw } from 'lucide-react';
import { mensagemDoErro } from '../../core/erros';
import { EVENTO_BUSCAR, useEventoJanela } from '../../core/eventos';
import { useSessao } from '../../core/useSessao';
import { useTelaLarga } from '../../core/useTelaLarga';
import { INFO_STATUS, type StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { entregarOrdem } from '../api/entregarOrdem';
import { imprimirOrdem } from '../api/imprimirOrdem';
import { DialogoEntrega } from '../componentes/DialogoEntrega';
import { Alerta, Botao, CampoBusca } from '../kit';
import { MARCA_BUSCA, MARCA_LISTA, MARCA_QUADRO, MARCA_TECLA, marcar, marcarAposPintar } from '../quadro/marcas';
import { whatsAppPronto } from '../quadro/mensagemPronto';
import { useQuadro } from '../quadro/useQuadro';
import { filtrarOrdens, ordemParaAbrir } from '../regras/busca';
import { contarPorStatus } from '../regras/quadro';
import type { ResultadoEntrega, ResumoEntrega } from '../tipos';
import { STATUS_QUADRO } from '../vocabulario';
import { ListaOrdens } from './ListaOrdens';
import { QuadroOrdens } from './QuadroOrdens';

type Visao = 'tabela' | 'kanban';

/** "/ordens": every order on the bench, as a list with status tabs or as a board. */
export function OrdensTela() {
  const quadro = useQuadro();
  const { tenant } = useSessao();
  const navigate = useNavigate();
  const location = useLocation();
  const criada = (location.state as { criada?: number } | null)?.criada;
  const larga = useTelaLarga();

  const [busca, setBusca] = useState('');
  const [visao, setVisao] = useState<Visao>('tabela');
  const [aba, setAba] = useState<StatusOrdem | null>(null);
  const [entregando, setEntregando] = useState<ResumoEntrega | null>(null);
  const [erroEntrega, setErroEntrega] = useState<string | null>(null);
  const [imprimindo, setImprimindo] = useState<ReadonlySet<string>>(() => new Set());
  const [erroImpressao, setErroImpressao] = useState<string | null>(null);
  const campoBusca = useRef<HTMLInputElement>(null);

  useEventoJanela(EVENTO_BUSCAR, () => {
    campoBusca.current?.focus();
    campoBusca.current?.select();
  });

  const buscadas = useMemo(() => filtrarOrdens(quadro.ordens, busca), [quadro.ordens, busca]);
  const contagem = useMemo(() => contarPorStatus(buscadas), [buscadas]);
  const daAba = useMemo(() => (aba ? buscadas.filter((o) => o.status === aba) : buscadas), [buscadas, aba]);

  // Rendered and painted: new data, a view switch or a search.
  useLayoutEffect(() => marcarAposPintar(visao === 'tabela' ? MARCA_LISTA : MARCA_QUADRO), [quadro.ordens, visao]);
  useLayoutEffect(() => marcarAposPintar(MARCA_BUSCA), [busca]);

  const { mover, recarregar } = quadro;
  const onMover = useCallback(
    (ordem: OrdemQuadro, status: StatusOrdem) => {
      if (status === 'entregue') {
        const { id, numero, valor_servico, valor_pecas, desconto } = ordem;
        setEntregando({ id, numero, valor_servico, valor_pecas, desconto });
      } else {
        void mover(ordem.id, status);
      }
    },
    [mover],
  );

  async function confirmarEntrega(entrega: ResultadoEntrega): Promise<boolean> {
    if (!entregando) return false;
    try {
      await entregarOrdem(entregando.id, entrega);
    } catch (e) {
      setErroEntrega(mensagemDoErro(e, 'não deu para entregar a OS'));
      return false;
    }
    setErroEntrega(null);
    setEntregando(null);
    void recarregar(true);
    return true;
  }

  const onAbrir = useCallback((id: string) => navigate(`/os/${id}`), [navigate]);
  const onImprimir = useCallback((id: string) => {
    setImprimindo((s) => new Set(s).add(id));
    imprimirOrdem(id)
      .catch((e: unknown) => setErroImpressao(mensagemDoErro(e, 'não deu para preparar a impressão')))
      .finally(() =>
        setImprimindo((s) => {
          const resto = new Set(s);
          resto.delete(id);
          return resto;
        }),
      );
  }, []);
  const whatsApp = useCallback((o: OrdemQuadro) => whatsAppPronto(o, tenant), [tenant]);

  function aoTeclar(e: React.KeyboardEvent<HTMLInputElement>) {
    if (e.key !== 'Enter') return;
    const alvo = ordemParaAbrir(daAba, quadro.ordens, busca);
    if (alvo) navigate(`/os/${alvo.id}`);
  }

  const erro = quadro.erro ?? erroEntrega;

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-4">
      <header className="flex flex-wrap items-center gap-2">
        <h1 className="mr-auto text-xl font-semibold text-texto">Ordens de serviço</h1>
        <CampoBusca
          ref={campoBusca}
          aria-label="Buscar ordens"
          placeholder="Buscar por nº, cliente, telefone, IMEI ou aparelho   F3"
          value={busca}
          onChange={(e) => {
            marcar(MARCA_TECLA);
            setBusca(e.target.value);
          }}
          onKeyDown={aoTeclar}
          className="w-96"
          rotuloLimpar="Limpar busca"
          onLimpar={() => setBusca('')}
        />
        <div role="group" aria-label="Visão" className="flex rounded-md border border-borda-forte">
          {(['tabela', 'kanban'] as const).map((v) => (
            <button
              key={v}
              type="button"
              aria-pressed={visao === v}
              onClick={() => setVisao(v)}
              className={`h-9 px-3 text-sm ${visao === v ? 'bg-acento-fraco font-medium text-acento-forte' : 'text-texto-fraco'}`}
            >
              {v === 'tabela' ? 'Lista' : 'Quadro'}
            </button>
          ))}
        </div>
        <Botao aria-label="Atualizar" title="Atualizar (F5)" disabled={quadro.carregando} onClick={() => void recarregar()}>
          <RefreshCw size={16} className={quadro.carregando ? 'animate-spin' : ''} />
        </Botao>
        <Botao variante="primario" onClick={() => navigate('/os/nova')}>
          <Plus size={16} /> Nova OS <kbd className="ml-1 text-xs opacity-75">F2</kbd>
        </Botao>
      </header>

      {erro && <Alerta tom="erro">{erro}</Alerta>}
      {erroImpressao && <Alerta tom="erro">{erroImpressao}</Alerta>}
      {criada !== undefined && !erro && <Alerta tom="ok">{`OS nº ${criada} aberta.`}</Alerta>}

      {visao === 'tabela' ? (
        <>
          <nav role="tablist" aria-label="Status" className="flex flex-wrap gap-1 border-b border-borda">
            {[null, ...STATUS_QUADRO].map((s) => (
              <button
                key={s ?? 'todas'}
                role="tab"
                type="button"
                aria-selected={aba === s}
                onClick={() => setAba(s)}
                className={`-mb-px border-b-2 px-3 py-2 text-sm ${
                  aba === s ? 'border-acento font-medium text-acento-forte' : 'border-transparent text-texto-fraco'
                }`}
              >
                {s ? INFO_STATUS[s].rotulo : 'Todas'}{' '}
                <span className="text-texto-apagado">{s ? contagem[s] : buscadas.length}</span>
              </button>
            ))}
          </nav>
          <ListaOrdens
            ordens={daAba}
            larga={larga}
            whatsApp={whatsApp}
            onMover={onMover}
            onAbrir={onAbrir}
            imprimindo={imprimindo}
            onImprimir={onImprimir}
          />
        </>
      ) : (
        <QuadroOrdens ordens={buscadas} onMover={onMover} />
      )}

      {entregando && (
        <DialogoEntrega
          key={entregando.id}
          ordem={entregando}
          onFechar={() => setEntregando(null)}
          onConfirmar={confirmarEntrega}
        />
      )}
    </div>
  );
}
