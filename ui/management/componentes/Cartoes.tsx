import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

export type Tom = 'neutro' | 'erro' | 'ok' | 'alerta';

export const COR_TOM: Record<Tom, string> = {
  neutro: 'text-texto',
  erro: 'text-erro',
  ok: 'text-ok',
  alerta: 'text-alerta',
};

/** A figure with its label; the value is named by the label for assistive technology and tests. */
export function CartaoFigura({
  rotulo,
  detalhe,
  valor,
  tom = 'neutro',
  icone: Icone,
  apagado = false,
}: {
  rotulo: string;
  detalhe?: string;
  valor: string;
  tom?: Tom;
  icone?: LucideIcon;
  apagado?: boolean;
}) {
  return (
    <div className="flex min-w-0 flex-col gap-1 rounded-lg border border-borda bg-superficie px-4 py-3">
      <span className="flex items-center gap-1.5 text-xs text-texto-apagado">
        {Icone && <Icone aria-hidden size={14} className={COR_TOM[tom]} />}
        {rotulo}
      </span>
      <span
        aria-label={rotulo}
        className={`truncate text-xl font-semibold tabular-nums transition-opacity ${COR_TOM[tom]} ${apagado ? 'opacity-50' : ''}`}
      >
        {valor}
      </span>
      {detalhe && <span className="text-xs text-texto-apagado">{detalhe}</span>}
    </div>
  );
}

/** A titled panel with a count at its right. */
export function Painel({ titulo, contagem, children }: { titulo: string; contagem?: number; children: ReactNode }) {
  return (
    <section aria-label={titulo} className="flex min-w-0 flex-col rounded-lg border border-borda bg-superficie">
      <header className="flex items-center justify-between gap-2 border-b border-borda px-4 py-2">
        <h2 className="text-sm font-semibold text-texto">{titulo}</h2>
        {contagem !== undefined && <span className="text-xs tabular-nums text-texto-apagado">{contagem}</span>}
      </header>
      <div className="flex flex-col p-2">{children}</div>
    </section>
  );
}

export function Vazio({ children }: { children: ReactNode }) {
  return <p className="px-2 py-6 text-center text-sm text-texto-apagado">{children}</p>;
}
