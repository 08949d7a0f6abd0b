import type { ReactNode } from 'react';
import { CircleAlert, CircleCheck, Info, TriangleAlert } from 'lucide-react';

export type TomAlerta = 'erro' | 'alerta' | 'ok' | 'neutro';

const ESTILO: Record<TomAlerta, string> = {
  erro: 'border-erro/40 bg-erro-fraco text-erro',
  alerta: 'border-alerta/40 bg-alerta-fraco text-alerta',
  ok: 'border-ok/40 bg-ok-fraco text-ok',
  neutro: 'border-borda bg-superficie text-texto-fraco',
};

const ICONE = { erro: CircleAlert, alerta: TriangleAlert, ok: CircleCheck, neutro: Info } as const;

export function Alerta({ tom = 'neutro', children }: { tom?: TomAlerta; children: ReactNode }) {
  const Icone = ICONE[tom];
  return (
    <div
      role={tom === 'erro' ? 'alert' : 'status'}
      data-tom={tom}
      className={`flex items-start gap-2 rounded-md border px-3 py-2 text-sm ${ESTILO[tom]}`}
    >
      <Icone aria-hidden className="mt-0.5 size-4 shrink-0" />
      <div className="min-w-0 flex-1">{children}</div>
    </div>
  );
}
