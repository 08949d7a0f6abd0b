import { useMemo, useRef, useState } from 'react';
import { useJanela } from '../../core/useJanela';
import { INFO_STATUS, type StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { CartaoOrdem } from '../componentes/CartaoOrdem';
import { STATUS_QUADRO } from '../vocabulario';

interface Props {
  ordens: readonly OrdemQuadro[];
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
}

// A card's height before it is measured (two lines of defect, the selector).
const ALTURA_CARTAO = 190;

/** Six columns in board order; a card dropped on a column asks for that status. */
export function QuadroOrdens({ ordens, onMover }: Props) {
  const [arrastando, setArrastando] = useState<string | null>(null);
  const [sobre, setSobre] = useState<StatusOrdem | null>(null);

  const porStatus = useMemo(() => {
    const mapa = new Map<StatusOrdem, OrdemQuadro[]>(STATUS_QUADRO.map((s) => [s, []]));
    for (const o of ordens) mapa.get(o.status)?.push(o);
    return mapa;
  }, [ordens]);

  return (
    <div className="flex min-h-0 flex-1 gap-3 overflow-x-auto pb-2">
      {STATUS_QUADRO.map((status) => {
        const lista = porStatus.get(status) ?? [];
        return (
          <section
            key={status}
            aria-label={INFO_STATUS[status].rotulo}
            data-coluna={status}
            onDragOver={(e) => {
              e.preventDefault();
              e.dataTransfer.dropEffect = 'move';
              if (sobre !== status) setSobre(status);
            }}
            onDragLeave={(e) => {
              if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setSobre(null);
            }}
            onDrop={(e) => {
              e.preventDefault();
              setSobre(null);
              setArrastando(null);
              const id = e.dataTransfer.getData('text/plain');
              const ordem = ordens.find((o) => o.id === id);
              if (ordem) onMover(ordem, status);
            }}
            className={`flex w-72 shrink-0 flex-col rounded-lg border ${
              sobre === status ? 'border-acento bg-acento-fraco' : 'border-borda bg-superficie-alta'
            }`}
          >
            <header className="flex items-center gap-2 px-3 py-2 text-sm font-medium">
              <span className={`h-2.5 w-2.5 rounded-full ${INFO_STATUS[status].classe}`} />
              <span className="flex-1">{INFO_STATUS[status].rotulo}</span>
              <span className="text-texto-apagado">{lista.length}</span>
            </header>
            {lista.length === 0 ? (
              <p className="px-3 py-6 text-center text-sm text-texto-apagado">Vazia</p>
            ) : (
              <Coluna ordens={lista} arrastando={arrastando} onArrastar={setArrastando} onMover={onMover} />
            )}
          </section>
        );
      })}
    </div>
  );
}

interface PropsColuna {
  ordens: OrdemQuadro[];
  arrastando: string | null;
  onArrastar: (id: string | null) => void;
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
}

/** A column's cards, each column scrolling on its own and drawing only the cards in view. */
function Coluna({ ordens, arrastando, onArrastar, onMover }: PropsColuna) {
  const rolagem = useRef<HTMLDivElement>(null);
  const { itens, antes, depois, medir } = useJanela({ linhas: ordens, rolagem, estimativa: ALTURA_CARTAO, vao: 8 });
  return (
    <div ref={rolagem} className="min-h-0 flex-1 overflow-y-auto px-2 pb-2">
      <ul className="flex flex-col gap-2" style={{ paddingTop: antes, paddingBottom: depois }}>
        {itens.map((item) => {
          const o = ordens[item.index]!;
          return (
            <CartaoOrdem
              key={o.id}
              forma="quadro"
              ordem={o}
              indice={item.index}
              medir={medir}
              arrastado={arrastando === o.id}
              onArrastar={onArrastar}
              onMover={onMover}
            />
          );
        })}
      </ul>
    </div>
  );
}
