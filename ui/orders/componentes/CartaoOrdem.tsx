import { memo } from 'react';
import { Clock } from 'lucide-react';
import { formatarData, formatarMoeda, primeiraMaiuscula, tempoRelativo } from '../../core/formatacao';
import type { StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { estaAtrasada } from '../regras/atraso';
import { linhaAparelho, marcaPago } from '../regras/exibicao';
import { AcoesOrdem } from './AcoesOrdem';
import { SeletorStatus } from './SeletorStatus';
import { StatusBadge } from './StatusBadge';

// One order as every list shows it: a row of the wide list, a card of the narrow list, a card of the
// board. What an order shows is decided here, beside the columns it is read with (COLUNAS_QUADRO).

type Mover = (ordem: OrdemQuadro, status: StatusOrdem) => void;

/** Where a drawn row sits in a windowed list, and the callback that measures it there. */
interface PropsJanela {
  indice: number;
  medir: (elemento: Element | null) => void;
}

interface PropsLista extends PropsJanela {
  ordem: OrdemQuadro;
  whatsApp: string | null;
  onMover: Mover;
  /** One navigation callback for every row: a router link per row costs on a 2,000-row list. */
  onAbrir: (id: string) => void;
  /** This order's printout is being prepared. */
  imprimindo: boolean;
  onImprimir: (id: string) => void;
}

interface PropsQuadro extends PropsJanela {
  ordem: OrdemQuadro;
  arrastado: boolean;
  onArrastar: (id: string | null) => void;
  onMover: Mover;
}

type Props = ({ forma: 'linha' } & PropsLista) | ({ forma: 'cartao' } & PropsLista) | ({ forma: 'quadro' } & PropsQuadro);

/**
 * The order number as a link. Not a router <Link>: under HashRouter every <Link> looks for a <base>
 * element with document.querySelector while rendering, which over a 2,000-row list costs seconds
 * (react-router 7.18 createHashHref). The href is the same; a plain click goes through the router.
 */
function NumeroOrdem({ ordem, onAbrir, className }: { ordem: OrdemQuadro; onAbrir: (id: string) => void; className: string }) {
  return (
    <a
      href={`#/os/${ordem.id}`}
      className={className}
      onClick={(e) => {
        if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
        e.preventDefault();
        onAbrir(ordem.id);
      }}
    >
      {ordem.numero}
    </a>
  );
}

function MarcaPago({ ordem }: { ordem: OrdemQuadro }) {
  const marca = marcaPago(ordem);
  if (!marca) return null;
  return <span className={`ml-1 text-xs ${marca.tom === 'ok' ? 'text-ok' : 'text-erro'}`}>{marca.texto}</span>;
}

/** The wide list's header: one cell per cell of a `linha`. */
export function CabecalhoLinhas() {
  return (
    <tr>
      <th className="w-16 px-3 py-2 font-medium">Nº</th>
      <th className="px-3 py-2 font-medium">Cliente</th>
      <th className="px-3 py-2 font-medium">Aparelho</th>
      <th className="px-3 py-2 font-medium">Defeito</th>
      <th className="w-28 px-3 py-2 font-medium">Entrada</th>
      <th className="w-32 px-3 py-2 font-medium">Previsão</th>
      <th className="w-32 px-3 py-2 font-medium">Status</th>
      <th className="w-36 px-3 py-2 text-right font-medium">Valor</th>
      <th className="w-64 px-3 py-2 text-right font-medium">Ações</th>
    </tr>
  );
}

// Each shape is a plain function of the one component below: no extra component per row.
function linha({ ordem, whatsApp, onMover, onAbrir, imprimindo, onImprimir, indice, medir }: PropsLista) {
  const atrasada = estaAtrasada(ordem);
  // Shaded by position in the whole list: the rows not drawn would shift :nth-child as it scrolls.
  return (
    <tr
      ref={medir}
      data-index={indice}
      data-ordem={ordem.numero}
      className={`border-t border-borda ${indice % 2 === 1 ? 'bg-superficie-alta' : ''}`}
    >
      <td className="px-3 py-2 font-medium">
        <NumeroOrdem ordem={ordem} onAbrir={onAbrir} className="text-acento hover:underline" />
      </td>
      <td className="truncate px-3 py-2">{ordem.cliente?.nome ?? '—'}</td>
      <td className="truncate px-3 py-2">{linhaAparelho(ordem.aparelho) ?? '—'}</td>
      <td className="truncate px-3 py-2 text-texto-fraco">{ordem.defeito_relatado}</td>
      <td className="px-3 py-2 whitespace-nowrap">{formatarData(ordem.data_entrada)}</td>
      <td className={`px-3 py-2 whitespace-nowrap ${atrasada ? 'text-erro' : ''}`}>
        {formatarData(ordem.data_previsao)}
        {atrasada && ' (atrasada)'}
      </td>
      <td className="px-3 py-2">
        <StatusBadge status={ordem.status} />
      </td>
      <td className="px-3 py-2 text-right whitespace-nowrap">
        {formatarMoeda(ordem.valor_total)}
        <MarcaPago ordem={ordem} />
      </td>
      <td className="px-3 py-1.5">
        <AcoesOrdem
          ordem={ordem}
          whatsApp={whatsApp}
          onMover={onMover}
          onAbrir={onAbrir}
          imprimindo={imprimindo}
          onImprimir={onImprimir}
        />
      </td>
    </tr>
  );
}

function cartao({ ordem, whatsApp, onMover, onAbrir, imprimindo, onImprimir, indice, medir }: PropsLista) {
  const atrasada = estaAtrasada(ordem);
  return (
    <li ref={medir} data-index={indice} data-ordem={ordem.numero} className="rounded-lg border border-borda bg-superficie p-3">
      <div className="flex items-center gap-2">
        <NumeroOrdem ordem={ordem} onAbrir={onAbrir} className="font-semibold text-acento hover:underline" />
        <span className="min-w-0 flex-1 truncate">{ordem.cliente?.nome ?? '—'}</span>
        <StatusBadge status={ordem.status} />
      </div>
      <div className="mt-1 flex items-center gap-2 text-sm">
        <span className="min-w-0 flex-1 truncate">{linhaAparelho(ordem.aparelho) ?? '—'}</span>
        <span className={atrasada ? 'text-erro' : 'text-texto-fraco'}>
          {atrasada ? `atrasada · ${formatarData(ordem.data_previsao)}` : `previsão ${formatarData(ordem.data_previsao)}`}
        </span>
        <span className="font-medium">{formatarMoeda(ordem.valor_total)}</span>
      </div>
      <p className="mt-1 truncate text-sm text-texto-fraco">{ordem.defeito_relatado}</p>
      <div className="mt-2">
        <AcoesOrdem
          ordem={ordem}
          whatsApp={whatsApp}
          onMover={onMover}
          onAbrir={onAbrir}
          imprimindo={imprimindo}
          onImprimir={onImprimir}
          depoisDoStatus={<MarcaPago ordem={ordem} />}
        />
      </div>
    </li>
  );
}

function quadro({ ordem, arrastado, onArrastar, onMover, indice, medir }: PropsQuadro) {
  const atrasada = estaAtrasada(ordem);
  return (
    <li
      ref={medir}
      data-index={indice}
      draggable
      data-ordem={ordem.numero}
      onDragStart={(e) => {
        e.dataTransfer.setData('text/plain', ordem.id);
        e.dataTransfer.effectAllowed = 'move';
        onArrastar(ordem.id);
      }}
      onDragEnd={() => onArrastar(null)}
      className={`cursor-grab rounded-lg border bg-superficie p-3 text-sm shadow-sm ${
        arrastado ? 'border-acento opacity-50 outline-2 outline-acento' : 'border-borda'
      }`}
    >
      <div className="flex items-center justify-between gap-2">
        <span className="font-semibold">#{ordem.numero}</span>
        <StatusBadge status={ordem.status} />
      </div>
      <p className="mt-1 truncate font-medium">{ordem.cliente?.nome ?? 'Sem cliente'}</p>
      <p className="truncate text-texto-fraco">{linhaAparelho(ordem.aparelho) ?? 'Aparelho não informado'}</p>
      <p className="mt-1 line-clamp-2 text-texto-fraco">{ordem.defeito_relatado}</p>
      <div className="mt-2 flex items-center justify-between text-xs">
        <span className={`inline-flex items-center gap-1 ${atrasada ? 'text-erro' : 'text-texto-apagado'}`}>
          <Clock size={12} />
          {atrasada ? 'Atrasada' : primeiraMaiuscula(tempoRelativo(ordem.data_entrada))}
        </span>
        <span className="font-medium text-texto">{formatarMoeda(ordem.valor_total)}</span>
      </div>
      <SeletorStatus
        aria-label={`Status da OS ${ordem.numero}`}
        status={ordem.status}
        onEscolher={(s) => onMover(ordem, s)}
        className="mt-2 w-full"
      />
    </li>
  );
}

export const CartaoOrdem = memo(function CartaoOrdem(props: Props) {
  if (props.forma === 'linha') return linha(props);
  if (props.forma === 'cartao') return cartao(props);
  return quadro(props);
});
