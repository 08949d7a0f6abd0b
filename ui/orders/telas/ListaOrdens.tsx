import type { StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { CabecalhoLinhas, CartaoOrdem } from '../componentes/CartaoOrdem';

interface Props {
  ordens: OrdemQuadro[];
  larga: boolean;
  whatsApp: (ordem: OrdemQuadro) => string | null;
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
  onAbrir: (id: string) => void;
}

/** The list view: a table on wide windows, cards on narrow ones, in load order. */
export function ListaOrdens({ ordens, larga, whatsApp, onMover, onAbrir }: Props) {
  if (ordens.length === 0) return <p className="py-10 text-center text-texto-fraco">Nenhuma OS neste filtro.</p>;
  if (!larga) {
    return (
      <ul className="flex flex-col gap-2">
        {ordens.map((o) => (
          <CartaoOrdem key={o.id} forma="cartao" ordem={o} whatsApp={whatsApp(o)} onMover={onMover} onAbrir={onAbrir} />
        ))}
      </ul>
    );
  }
  return (
    <div className="overflow-x-auto rounded-lg border border-borda bg-superficie">
      {/* Fixed layout: widths come from the header, so 2,000 rows are laid out without measuring each. */}
      <table className="w-full min-w-[64rem] table-fixed text-sm">
        <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
          <CabecalhoLinhas />
        </thead>
        <tbody>
          {ordens.map((o) => (
            <CartaoOrdem key={o.id} forma="linha" ordem={o} whatsApp={whatsApp(o)} onMover={onMover} onAbrir={onAbrir} />
          ))}
        </tbody>
      </table>
    </div>
  );
}
