import { useDepoisDe } from './useDepoisDe';

/** The loading screen; with another text and height it serves screens that load part of their content. */
export function Carregando({ texto = 'Carregando…', className = 'h-full min-h-screen' }: { texto?: string; className?: string }) {
  const girando = useDepoisDe(400);
  return (
    <div role="status" className={`flex flex-col items-center justify-center gap-3 bg-fundo text-texto-fraco ${className}`}>
      <span
        aria-hidden
        className={`size-6 rounded-full border-2 border-borda-forte border-t-acento ${girando ? 'animate-spin' : ''}`}
      />
      <span className="text-sm">{texto}</span>
    </div>
  );
}
