import { useEffect, useRef, type ReactNode } from 'react';
import { X } from 'lucide-react';

export interface PropsDialogo {
  aberto: boolean;
  titulo: ReactNode;
  onFechar: () => void;
  children?: ReactNode;
  rodape?: ReactNode;
}

/** A modal on the dialog element; while one is open the shell's function keys rest. */
export function Dialogo({ aberto, titulo, onFechar, children, rodape }: PropsDialogo) {
  const ref = useRef<HTMLDialogElement>(null);

  useEffect(() => {
    const dialogo = ref.current;
    if (!dialogo) return;
    if (aberto && !dialogo.open) dialogo.showModal();
    if (!aberto && dialogo.open) dialogo.close();
  }, [aberto]);

  return (
    <dialog
      ref={ref}
      aria-label={typeof titulo === 'string' ? titulo : undefined}
      onCancel={(e) => {
        // Escape: the parent decides whether it closes.
        e.preventDefault();
        onFechar();
      }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onFechar();
      }}
      className="m-auto w-[min(30rem,calc(100vw-2rem))] rounded-lg border border-borda bg-superficie p-0 text-texto shadow-xl backdrop:bg-black/40"
    >
      {aberto && (
        <div className="flex flex-col">
          <header className="flex items-center justify-between gap-2 border-b border-borda px-4 py-3">
            <h2 className="text-base font-semibold">{titulo}</h2>
            <button
              type="button"
              aria-label="Fechar"
              title="Fechar"
              onClick={onFechar}
              className="rounded p-1 text-texto-fraco hover:bg-superficie-hover cursor-pointer"
            >
              <X aria-hidden className="size-4" />
            </button>
          </header>
          <div className="px-4 py-4">{children}</div>
          {rodape && <footer className="flex justify-end gap-2 border-t border-borda px-4 py-3">{rodape}</footer>}
        </div>
      )}
    </dialog>
  );
}
