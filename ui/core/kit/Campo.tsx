import { useId, type InputHTMLAttributes, type ReactNode } from 'react';

export interface PropsCampo extends InputHTMLAttributes<HTMLInputElement> {
  rotulo?: ReactNode;
  erro?: string | null;
  alerta?: string | null;
  dica?: ReactNode;
  /** Short text inside the field at its left, e.g. "R$". */
  prefixo?: string;
  /** Small controls at the right end of the label row. */
  acessorio?: ReactNode;
  /** A control inside the field at its right end (the password field's eye). */
  sufixo?: ReactNode;
}

export function Campo({ rotulo, erro, alerta, dica, prefixo, acessorio, sufixo, id, className = '', ...entrada }: PropsCampo) {
  const gerado = useId();
  const idCampo = id ?? gerado;
  const idLinha = `${idCampo}-linha`;
  const linha = erro || alerta;
  const borda = erro ? 'border-erro' : alerta ? 'border-alerta' : 'border-borda-forte focus:border-acento';
  return (
    <div className={`flex flex-col gap-1 ${className}`}>
      {(rotulo || acessorio) && (
        <div className="flex items-center justify-between gap-2">
          {rotulo && (
            <label htmlFor={idCampo} className="text-sm font-medium text-texto">
              {rotulo}
            </label>
          )}
          {acessorio && <div className="flex items-center gap-1">{acessorio}</div>}
        </div>
      )}
      <div className="relative">
        {prefixo && (
          <span className="pointer-events-none absolute inset-y-0 left-3 flex items-center text-sm text-texto-apagado">
            {prefixo}
          </span>
        )}
        <input
          id={idCampo}
          aria-invalid={erro ? true : undefined}
          aria-describedby={linha ? idLinha : undefined}
          className={`h-9 w-full rounded-md border bg-superficie px-3 text-sm text-texto outline-none focus:ring-2 focus:ring-acento-fraco disabled:bg-superficie-alta disabled:text-texto-fraco ${borda} ${prefixo ? 'pl-10' : ''} ${sufixo ? 'pr-10' : ''}`}
          {...entrada}
        />
        {sufixo && <div className="absolute inset-y-0 right-1 flex items-center">{sufixo}</div>}
      </div>
      {erro ? (
        <p id={idLinha} className="text-xs text-erro">
          {erro}
        </p>
      ) : alerta ? (
        <p id={idLinha} className="text-xs text-alerta">
          {alerta}
        </p>
      ) : dica ? (
        <p className="text-xs text-texto-apagado">{dica}</p>
      ) : null}
    </div>
  );
}
