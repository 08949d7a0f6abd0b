import { useEffect, useRef, useState } from 'react';
import { ChevronDown, Printer } from 'lucide-react';
import { EVENTO_IMPRIMIR, useEventoJanela } from '../../core/eventos';
import type { FormatoImpressao } from '../impressao/imprimir';

const FORMATOS: { formato: FormatoImpressao; titulo: string; detalhe: string }[] = [
  { formato: 'a4', titulo: 'Duas vias em A4', detalhe: 'Via da loja e via do cliente na mesma folha' },
  { formato: 'cupom', titulo: 'Cupom 58/80 mm', detalhe: 'Impressora térmica de balcão' },
  { formato: 'etiqueta', titulo: 'Etiqueta do aparelho', detalhe: 'Número, cliente, modelo e senha — fica na bancada' },
];

const PARTE =
  'inline-flex h-9 items-center justify-center gap-2 border border-borda-forte bg-superficie text-sm font-medium text-texto transition-colors hover:bg-superficie-hover cursor-pointer disabled:cursor-not-allowed disabled:opacity-40';

interface Props {
  /** Builds and prints; a failure is the caller's to report. */
  imprimir: (formato: FormatoImpressao) => Promise<void>;
}

/** The detail page's print button: A4 at a press (and on Ctrl+P), the other formats from its menu. */
export function BotaoImprimir({ imprimir }: Props) {
  const [preparando, setPreparando] = useState(false);
  const [aberto, setAberto] = useState(false);
  const ocupado = useRef(false);
  const grupo = useRef<HTMLDivElement>(null);

  async function imprimirFormato(formato: FormatoImpressao) {
    setAberto(false);
    // A second Ctrl+P while the first is being built would print twice.
    if (ocupado.current) return;
    ocupado.current = true;
    setPreparando(true);
    try {
      await imprimir(formato);
    } finally {
      ocupado.current = false;
      setPreparando(false);
    }
  }

  useEventoJanela(EVENTO_IMPRIMIR, () => void imprimirFormato('a4'));

  useEffect(() => {
    if (!aberto) return;
    const fora = (e: PointerEvent) => {
      if (!grupo.current?.contains(e.target as Node)) setAberto(false);
    };
    const tecla = (e: KeyboardEvent) => {
      if (e.key === 'Escape') setAberto(false);
    };
    document.addEventListener('pointerdown', fora);
    document.addEventListener('keydown', tecla);
    return () => {
      document.removeEventListener('pointerdown', fora);
      document.removeEventListener('keydown', tecla);
    };
  }, [aberto]);

  return (
    <div ref={grupo} className="relative inline-flex">
      <button
        type="button"
        className={`${PARTE} rounded-l-md px-3`}
        title="Duas vias em A4 (Ctrl+P)"
        disabled={preparando}
        onClick={() => void imprimirFormato('a4')}
      >
        <Printer size={16} aria-hidden />
        {preparando ? 'Preparando…' : 'Imprimir'}
      </button>
      <button
        type="button"
        className={`${PARTE} -ml-px rounded-r-md px-2`}
        aria-label="Outros formatos de impressão"
        aria-haspopup="menu"
        aria-expanded={aberto}
        disabled={preparando}
        onClick={() => setAberto((a) => !a)}
      >
        <ChevronDown size={16} aria-hidden />
      </button>
      {aberto && (
        <div
          role="menu"
          aria-label="Formatos de impressão"
          className="absolute top-full right-0 z-20 mt-1 flex w-72 flex-col rounded-md border border-borda bg-superficie py-1 shadow-lg"
        >
          {FORMATOS.map((f) => (
            <button
              key={f.formato}
              type="button"
              role="menuitem"
              className="flex flex-col items-start px-3 py-2 text-left hover:bg-superficie-hover cursor-pointer"
              onClick={() => void imprimirFormato(f.formato)}
            >
              <span className="text-sm font-medium">{f.titulo}</span>
              <span className="text-xs text-texto-fraco">{f.detalhe}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
