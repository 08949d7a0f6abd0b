import { memo } from 'react';
import { ChevronRight, MessageCircle, Printer } from 'lucide-react';
import { aoClicarExterno } from '../../core/host';
import type { StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { SeletorStatus } from './SeletorStatus';

interface Props {
  ordem: OrdemQuadro;
  whatsApp: string | null;
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
  /** One navigation callback for every row: a router link per row costs on a 2,000-row list. */
  onAbrir: (id: string) => void;
  /** This order's printout is being prepared. */
  imprimindo: boolean;
  onImprimir: (id: string) => void;
  depoisDoStatus?: React.ReactNode;
}

/** Status selector, print, WhatsApp and open, for a row of the list or a card. */
export const AcoesOrdem = memo(function AcoesOrdem({
  ordem,
  whatsApp,
  onMover,
  onAbrir,
  imprimindo,
  onImprimir,
  depoisDoStatus,
}: Props) {
  return (
    <div className="flex items-center justify-end gap-1.5">
      <SeletorStatus
        aria-label={`Status da OS ${ordem.numero}`}
        status={ordem.status}
        onEscolher={(s) => onMover(ordem, s)}
      />
      {depoisDoStatus}
      <button
        type="button"
        onClick={() => onImprimir(ordem.id)}
        disabled={imprimindo}
        title={`Imprimir a OS ${ordem.numero}`}
        aria-label={`Imprimir a OS ${ordem.numero}`}
        className={`inline-flex h-8 w-8 items-center justify-center rounded-md text-texto-fraco hover:bg-superficie-hover disabled:cursor-wait ${
          imprimindo ? 'animate-pulse' : ''
        }`}
      >
        <Printer size={16} />
      </button>
      {whatsApp && ordem.cliente && (
        <a
          href={whatsApp}
          onClick={aoClicarExterno(whatsApp)}
          title={`Mandar WhatsApp para ${ordem.cliente.nome}`}
          aria-label={`Mandar WhatsApp para ${ordem.cliente.nome}`}
          className="inline-flex h-8 w-8 items-center justify-center rounded-md text-ok hover:bg-ok-fraco"
        >
          <MessageCircle size={16} />
        </a>
      )}
      <button
        type="button"
        onClick={() => onAbrir(ordem.id)}
        title={`Abrir a OS ${ordem.numero}`}
        aria-label={`Abrir a OS ${ordem.numero}`}
        className="inline-flex h-8 w-8 items-center justify-center rounded-md text-texto-fraco hover:bg-superficie-hover"
      >
        <ChevronRight size={16} />
      </button>
    </div>
  );
});
