import { useId, type InputHTMLAttributes, type ReactNode } from 'react';

export interface PropsCampoMarcar extends Omit<InputHTMLAttributes<HTMLInputElement>, 'type'> {
  rotulo: ReactNode;
  /** A line under the label that may change with the box; it describes, it does not name. */
  descricao?: ReactNode;
}

/** A check box named by its label (for/id) alone. */
export function CampoMarcar({ rotulo, descricao, id, className = '', ...entrada }: PropsCampoMarcar) {
  const gerado = useId();
  const idCampo = id ?? gerado;
  const idDescricao = `${idCampo}-descricao`;
  return (
    <div className={`flex items-start gap-2 text-sm ${className}`}>
      <input
        id={idCampo}
        type="checkbox"
        aria-describedby={descricao ? idDescricao : undefined}
        className="mt-0.5 size-4 accent-acento"
        {...entrada}
      />
      <div className="flex flex-col gap-0.5">
        <label htmlFor={idCampo} className="font-medium text-texto">
          {rotulo}
        </label>
        {descricao && (
          <p id={idDescricao} className="text-xs text-texto-fraco">
            {descricao}
          </p>
        )}
      </div>
    </div>
  );
}
