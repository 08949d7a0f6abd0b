import { useState } from 'react';
import { ChevronDown, ChevronRight } from 'lucide-react';
import { formatarMoeda } from '../../core/formatacao';
import { reaisDe } from '../../core/formatacao';
import { tituloCompras, totalCompras, type LinhaCompra } from '../regras/compras';

interface Props {
  linhas: readonly LinhaCompra[];
  larga: boolean;
  onAbrir: (pecaId: string) => void;
}

/** What needs restocking, collapsed under its count and cost; hidden when there is nothing to show. */
export function ListaCompras({ linhas, larga, onAbrir }: Props) {
  const [aberta, setAberta] = useState(false);
  if (linhas.length === 0) return null;
  const Seta = aberta ? ChevronDown : ChevronRight;
  return (
    <section aria-label="Lista de compras" className="rounded-lg border border-alerta/40 bg-alerta-fraco text-alerta">
      <button
        type="button"
        aria-expanded={aberta}
        onClick={() => setAberta((a) => !a)}
        className="flex w-full items-start gap-2 px-4 py-3 text-left cursor-pointer"
      >
        <Seta aria-hidden size={18} className="mt-0.5 shrink-0" />
        <span className="flex flex-col">
          <span className="font-semibold">{tituloCompras(linhas.length)}</span>
          <span className="text-sm">Cerca de {formatarMoeda(reaisDe(totalCompras(linhas)))} para repor tudo, pelo último custo pago</span>
        </span>
      </button>
      {aberta && (
        <ul className="border-t border-alerta/30 bg-superficie text-sm text-texto">
          {linhas.map((l) => (
            <li key={l.peca_id} className="border-b border-borda last:border-b-0">
              <button
                type="button"
                onClick={() => onAbrir(l.peca_id)}
                className="flex w-full items-center gap-3 px-4 py-2 text-left hover:bg-superficie-hover cursor-pointer"
              >
                <span className="min-w-0 flex-1 truncate font-medium">{l.nome}</span>
                <span className={l.estoque <= 0 ? 'font-semibold text-erro' : ''}>tem {l.estoque}</span>
                {larga && <span className="text-texto-fraco">saiu {l.saida_30d} em 30 dias</span>}
                <span className="font-medium">comprar {l.sugestao}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
