import { FORMAS_PAGAMENTO, ROTULO_FORMA_PAGAMENTO, type FormaPagamento } from '../vocabulario';

interface Props {
  forma: FormaPagamento;
  onEscolher: (forma: FormaPagamento) => void;
}

/** The four payment methods as toggle buttons, one pressed (counter sale, order delivery). */
export function FormasPagamento({ forma, onEscolher }: Props) {
  return (
    <fieldset>
      <legend className="mb-1.5 text-sm font-medium text-texto">Forma de pagamento</legend>
      <div className="grid grid-cols-2 gap-2">
        {FORMAS_PAGAMENTO.map((f) => (
          <button
            key={f}
            type="button"
            aria-pressed={forma === f}
            onClick={() => onEscolher(f)}
            className={`h-9 rounded-md border text-sm cursor-pointer ${
              forma === f
                ? 'border-acento bg-acento-fraco font-medium text-acento-forte'
                : 'border-borda-forte bg-superficie text-texto hover:bg-superficie-hover'
            }`}
          >
            {ROTULO_FORMA_PAGAMENTO[f]}
          </button>
        ))}
      </div>
    </fieldset>
  );
}
