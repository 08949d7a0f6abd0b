import { memo, useState } from 'react';
import { Clock } from 'lucide-react';
import { formatarMoeda, primeiraMaiuscula, tempoRelativo } from '../../core/formatacao';
import { SeletorStatus } from '../componentes/SeletorStatus';
import { StatusBadge } from '../componentes/StatusBadge';
import { estaAtrasada } from '../regras/atraso';
import { linhaAparelho } from '../regras/exibicao';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { INFO_STATUS, STATUS_QUADRO, type StatusOrdem } from '../vocabulario';

interface Props {
  ordens: OrdemQuadro[];
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
}

const Cartao = memo(function Cartao({
  ordem,
  arrastado,
  onArrastar,
  onMover,
}: {
  ordem: OrdemQuadro;
  arrastado: boolean;
  onArrastar: (id: string | null) => void;
  onMover: Props['onMover'];
}) {
  const atrasada = estaAtrasada(ordem);
  return (
    <li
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
});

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
                  <Cartao key={o.id} ordem={o} arrastado={arrastando === o.id} onArrastar={setArrastando} onMover={onMover} />
                ))}
              </ul>
            )}
          </section>
        );
      })}
    </div>
  );
}
