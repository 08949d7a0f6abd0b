/** The loading screen; with another text and height it serves screens that load part of their content. */
export function Carregando({ texto = 'Carregando…', className = 'h-full min-h-screen' }: { texto?: string; className?: string }) {
  return (
    <div role="status" className={`flex flex-col items-center justify-center gap-3 bg-fundo text-texto-fraco ${className}`}>
      <span aria-hidden className="size-6 animate-spin rounded-full border-2 border-borda-forte border-t-acento" />
      <span className="text-sm">{texto}</span>
    </div>
  );
}
