import { useId, type ReactNode, type TextareaHTMLAttributes } from 'react';

export interface PropsCampoTexto extends TextareaHTMLAttributes<HTMLTextAreaElement> {
  rotulo: ReactNode;
  erro?: string | null;
  dica?: ReactNode;
}

/**
 * A labelled text area. The label names it through for/id, never by wrapping it: a wrapping label
 * makes the text typed part of the field's accessible name.
 */
export function CampoTexto({ rotulo, erro, dica, id, className = '', ...entrada }: PropsCampoTexto) {
  const gerado = useId();
  const idCampo = id ?? gerado;
  const idLinha = `${idCampo}-linha`;
  return (
    <div className={`flex flex-col gap-1 ${className}`}>
      <label htmlFor={idCampo} className="text-sm font-medium text-texto">
        {rotulo}
      </label>
      <textarea
        id={idCampo}
        rows={3}
        aria-invalid={erro ? true : undefined}
        aria-describedby={erro ? idLinha : undefined}
        className={`w-full rounded-md border bg-superficie px-3 py-2 text-sm text-texto outline-none focus:ring-2 focus:ring-acento-fraco disabled:bg-superficie-alta disabled:text-texto-fraco ${
          erro ? 'border-erro' : 'border-borda-forte focus:border-acento'
        }`}
        {...entrada}
      />
      {erro ? (
        <p id={idLinha} className="text-xs text-erro">
          {erro}
        </p>
      ) : dica ? (
        <p className="text-xs text-texto-apagado">{dica}</p>
      ) : null}
    </div>
  );
}
