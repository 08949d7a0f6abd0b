import { numeracaoDoPadrao } from '../regras/senha';

const PASSO = 36; // px between dot centres
const centro = (i: number) => ({ x: (i % 3) * PASSO + PASSO / 2, y: Math.floor(i / 3) * PASSO + PASSO / 2 });

interface Props {
  passos: readonly number[];
  /** When given, each dot is a button that draws. */
  aoTocar?: (ponto: number) => void;
  /** Marks unused dots with "·" (the detail page) rather than leaving them blank. */
  pontoVazio?: string;
}

/** The 3 × 3 lock grid: a line joins the dots in drawing order and each used dot shows its place. */
export function GradePadrao({ passos, aoTocar, pontoVazio = '' }: Props) {
  const numeros = numeracaoDoPadrao(passos);
  const lado = PASSO * 3;
  const pontos = passos.map((i) => centro(i));
  return (
    <div className="relative" style={{ width: lado, height: lado }}>
      <svg width={lado} height={lado} className="pointer-events-none absolute inset-0" aria-hidden="true">
        {pontos.length > 1 && (
          <polyline
            points={pontos.map((p) => `${p.x},${p.y}`).join(' ')}
            fill="none"
            stroke="var(--color-acento, #2563c4)"
            strokeWidth={3}
            strokeLinecap="round"
            strokeLinejoin="round"
          />
        )}
      </svg>
      {numeros.map((n, i) => {
        const { x, y } = centro(i);
        const classe = `absolute flex h-7 w-7 -translate-x-1/2 -translate-y-1/2 items-center justify-center rounded-full text-xs font-semibold ${
          n === null ? 'bg-superficie-hover text-texto-apagado' : 'bg-acento text-white'
        }`;
        const conteudo = n === null ? pontoVazio : String(n);
        return aoTocar ? (
          <button
            key={i}
            type="button"
            aria-label={`Ponto ${i + 1}`}
            aria-pressed={n !== null}
            className={`${classe} cursor-pointer`}
            style={{ left: x, top: y }}
            onClick={() => aoTocar(i)}
          >
            {conteudo}
          </button>
        ) : (
          <span key={i} data-ponto={i} className={classe} style={{ left: x, top: y }}>
            {conteudo}
          </span>
        );
      })}
    </div>
  );
}
