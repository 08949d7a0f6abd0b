import { memo } from 'react';
import { formatarData, formatarMoeda } from '../../core/formatacao';
import { StatusBadge } from '../componentes/StatusBadge';
import { estaAtrasada } from '../regras/atraso';
import { linhaAparelho, marcaPago } from '../regras/exibicao';
import type { OrdemQuadro } from '../api/carregarQuadro';
import type { StatusOrdem } from '../vocabulario';
import { AcoesOrdem } from './AcoesOrdem';

interface Props {
  ordens: OrdemQuadro[];
  larga: boolean;
  whatsApp: (ordem: OrdemQuadro) => string | null;
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
  onAbrir: (id: string) => void;
}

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

type PropsLinha = { ordem: OrdemQuadro; whatsApp: string | null } & Pick<Props, 'onMover' | 'onAbrir'>;

function MarcaPago({ ordem }: { ordem: OrdemQuadro }) {
  const marca = marcaPago(ordem);
  if (!marca) return null;
  return <span className={`ml-1 text-xs ${marca.tom === 'ok' ? 'text-ok' : 'text-erro'}`}>{marca.texto}</span>;
}

const Linha = memo(function Linha({ ordem, whatsApp, onMover, onAbrir }: PropsLinha) {
  const atrasada = estaAtrasada(ordem);
  return (
    <tr data-ordem={ordem.numero} className="border-t border-borda even:bg-superficie-alta">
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
        <AcoesOrdem ordem={ordem} whatsApp={whatsApp} onMover={onMover} onAbrir={onAbrir} />
      </td>
    </tr>
  );
});

const Cartao = memo(function Cartao({ ordem, whatsApp, onMover, onAbrir }: PropsLinha) {
  const atrasada = estaAtrasada(ordem);
  return (
    <li data-ordem={ordem.numero} className="rounded-lg border border-borda bg-superficie p-3">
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
        <AcoesOrdem ordem={ordem} whatsApp={whatsApp} onMover={onMover} onAbrir={onAbrir} depoisDoStatus={<MarcaPago ordem={ordem} />} />
      </div>
    </li>
  );
});

/** The list view: a table on wide windows, cards on narrow ones, in load order. */
export function ListaOrdens({ ordens, larga, whatsApp, onMover, onAbrir }: Props) {
  if (ordens.length === 0) return <p className="py-10 text-center text-texto-fraco">Nenhuma OS neste filtro.</p>;
  if (!larga) {
    return (
      <ul className="flex flex-col gap-2">
        {ordens.map((o) => (
          <Cartao key={o.id} ordem={o} whatsApp={whatsApp(o)} onMover={onMover} onAbrir={onAbrir} />
        ))}
      </ul>
    );
  }
  return (
    <div className="overflow-x-auto rounded-lg border border-borda bg-superficie">
      {/* Fixed layout: widths come from the header, so 2,000 rows are laid out without measuring each. */}
      <table className="w-full min-w-[64rem] table-fixed text-sm">
        <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
          <tr>
            <th className="w-16 px-3 py-2 font-medium">Nº</th>
            <th className="px-3 py-2 font-medium">Cliente</th>
            <th className="px-3 py-2 font-medium">Aparelho</th>
            <th className="px-3 py-2 font-medium">Defeito</th>
            <th className="w-28 px-3 py-2 font-medium">Entrada</th>
            <th className="w-32 px-3 py-2 font-medium">Previsão</th>
            <th className="w-32 px-3 py-2 font-medium">Status</th>
            <th className="w-36 px-3 py-2 text-right font-medium">Valor</th>
            <th className="w-56 px-3 py-2 text-right font-medium">Ações</th>
          </tr>
        </thead>
        <tbody>
          {ordens.map((o) => (
            <Linha key={o.id} ordem={o} whatsApp={whatsApp(o)} onMover={onMover} onAbrir={onAbrir} />
          ))}
        </tbody>
      </table>
    </div>
  );
}
