import { formatarDataHora } from '../../core/formatacao';
import { rotuloStatus } from '../../core/vocabulario';
import type { HistoricoOrdem } from '../api/detalhe';

/** Status changes, oldest first, joined by a line; the newest dot highlighted. */
export function HistoricoLista({ linhas }: { linhas: HistoricoOrdem[] }) {
  return (
    <ol className="flex flex-col">
      {linhas.map((h, i) => {
        const ultima = i === linhas.length - 1;
        return (
          <li key={h.id} className="relative flex gap-3 pb-3 last:pb-0">
            {!ultima && <span className="absolute top-3 left-[5px] h-full w-px bg-borda-forte" aria-hidden="true" />}
            <span
              aria-hidden="true"
              className={`relative mt-1 h-[11px] w-[11px] shrink-0 rounded-full border-2 ${ultima ? 'border-acento bg-acento' : 'border-borda-forte bg-superficie'}`}
            />
            <div className="text-sm">
              <p className="font-medium">{rotuloStatus(h.status_novo)}</p>
              <p className="text-xs text-texto-fraco">
                {formatarDataHora(h.criado_em)}
                {h.usuario?.nome ? ` · ${h.usuario.nome}` : ''}
              </p>
            </div>
          </li>
        );
      })}
    </ol>
  );
}
