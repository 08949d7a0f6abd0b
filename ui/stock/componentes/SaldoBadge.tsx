import { tomSaldo } from '../regras/estoque';

const ESTILO = {
  erro: 'bg-erro-fraco text-erro',
  alerta: 'bg-alerta-fraco text-alerta',
  ok: 'bg-ok-fraco text-ok',
  neutro: 'bg-superficie-hover text-texto',
} as const;

export function SaldoBadge({ estoque, minimo }: { estoque: number; minimo: number }) {
  const tom = tomSaldo(estoque, minimo);
  return (
    <span data-tom={tom} className={`inline-flex min-w-8 justify-center rounded-full px-2 py-0.5 text-xs font-semibold ${ESTILO[tom]}`}>
      {estoque}
    </span>
  );
}
