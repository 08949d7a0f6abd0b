import { useState } from 'react';
import type { KeyboardEvent } from 'react';
import { Eye, EyeOff } from 'lucide-react';
import { Campo, type PropsCampo } from './kit';

/** Password field with the eye button and the Caps Lock note. */
export function CampoSenha({ onKeyDown, onKeyUp, onBlur, ...props }: Omit<PropsCampo, 'type' | 'sufixo'>) {
  const [visivel, setVisivel] = useState(false);
  const [capsLock, setCapsLock] = useState(false);
  const verificar = (e: KeyboardEvent) => setCapsLock(e.getModifierState('CapsLock'));
  const rotuloBotao = visivel ? 'Ocultar a senha' : 'Mostrar a senha';
  return (
    <Campo
      {...props}
      type={visivel ? 'text' : 'password'}
      alerta={capsLock ? 'Caps Lock está ligado.' : props.alerta}
      onKeyDown={(e) => {
        verificar(e);
        onKeyDown?.(e);
      }}
      onKeyUp={(e) => {
        verificar(e);
        onKeyUp?.(e);
      }}
      onBlur={(e) => {
        setCapsLock(false);
        onBlur?.(e);
      }}
      sufixo={
        <button
          type="button"
          aria-label={rotuloBotao}
          title={rotuloBotao}
          onClick={() => setVisivel((v) => !v)}
          className="rounded p-1.5 text-texto-apagado hover:text-texto cursor-pointer"
        >
          {visivel ? <EyeOff aria-hidden className="size-4" /> : <Eye aria-hidden className="size-4" />}
        </button>
      }
    />
  );
}
