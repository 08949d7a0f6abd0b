import logoClaro from '../assets/logo-claro.png';
import logoEscuro from '../assets/logo-escuro.png';
import { MARCA } from './config';

/** The logo at twice the font height; `claro` on dark backgrounds. */
export function Marca({ variante = 'escuro', comDescricao = false }: { variante?: 'claro' | 'escuro'; comDescricao?: boolean }) {
  return (
    <div className="flex flex-col gap-1">
      <img
        src={variante === 'claro' ? logoClaro : logoEscuro}
        alt={MARCA.produto}
        draggable={false}
        className="h-[2em] w-auto aspect-[640/174] self-start"
      />
      {comDescricao && (
        <span className={`text-xs ${variante === 'claro' ? 'text-marca-texto' : 'text-texto-fraco'}`}>{MARCA.descricao}</span>
      )}
    </div>
  );
}
