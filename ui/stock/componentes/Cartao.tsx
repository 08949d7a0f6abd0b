import type { ReactNode } from 'react';

/** One summary figure over the loaded list. */
export function Cartao({ titulo, valor, dica, alerta = false }: { titulo: string; valor: ReactNode; dica?: string; alerta?: boolean }) {
  return (
    <section aria-label={titulo} className="flex flex-col gap-1 rounded-lg border border-borda bg-superficie px-4 py-3">
      <h2 className="text-xs font-medium tracking-wide text-texto-fraco uppercase">{titulo}</h2>
      <p className={`text-xl font-semibold ${alerta ? 'text-alerta' : 'text-texto'}`}>{valor}</p>
      {dica && <p className="text-xs text-texto-apagado">{dica}</p>}
    </section>
  );
}
