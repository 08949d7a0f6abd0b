import { forwardRef, type InputHTMLAttributes } from 'react';
import { Search, X } from 'lucide-react';

interface Props extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'type'> {
  value: string;
  rotuloLimpar: string;
  onLimpar: () => void;
}

/** A search box with its icon and, while it holds text, a clear button. */
export const CampoBusca = forwardRef<HTMLInputElement, Props>(function CampoBusca(
  { value, rotuloLimpar, onLimpar, className = 'w-full', ...resto },
  ref,
) {
  return (
    <div className="relative">
      <Search size={16} className="pointer-events-none absolute top-1/2 left-2.5 -translate-y-1/2 text-texto-apagado" />
      <input
        ref={ref}
        type="search"
        value={value}
        className={`h-9 max-w-full rounded-md border border-borda-forte bg-superficie pr-8 pl-8 text-sm ${className}`}
        {...resto}
      />
      {value !== '' && (
        <button
          type="button"
          aria-label={rotuloLimpar}
          onClick={onLimpar}
          className="absolute top-1/2 right-2 -translate-y-1/2 text-texto-apagado hover:text-texto"
        >
          <X size={16} />
        </button>
      )}
    </div>
  );
});
