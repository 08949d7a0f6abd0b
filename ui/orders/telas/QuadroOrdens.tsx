import { useState } from 'react';
import { INFO_STATUS, type StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { CartaoOrdem } from '../componentes/CartaoOrdem';
import { STATUS_QUADRO } from '../vocabulario';

interface Props {
  ordens: OrdemQuadro[];
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
}

/** Six columns in board order; a card dropped on a column asks for that status. */
export function QuadroOrdens({ ordens, onMover }: Props) {
  const [arrastando, setArrastando] = useState<string | null>(null);
  const [sobre, setSobre] = useState<StatusOrdem | null>(null);

  const porStatus = new Map<StatusOrdem, OrdemQuadro[]>(STATUS_QUADRO.map((s) => [s, []]));
  for (const o of ordens) porStatus.get(o.status)?.push(o);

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
              <ul className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto px-2 pb-2">
                {lista.map((o) => (
                  <CartaoOrdem
                    key={o.id}
                    forma="quadro"
                    ordem={o}
                    arrastado={arrastando === o.id}
                    onArrastar={setArrastando}
                    onMover={onMover}
                  />
                ))}
              </ul>
            )}
          </section>
        );
      })}
    </div>
  );
}
