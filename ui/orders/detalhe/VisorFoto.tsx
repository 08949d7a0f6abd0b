import { useEffect, useRef } from 'react';
import { X } from 'lucide-react';
import { formatarDataHora } from '../../core/datas';
import { primeiraMaiuscula } from '../../core/texto';
import type { Foto } from '../api/fotos';
import { Botao } from '../kit';
import { ROTULO_MOMENTO_FOTO } from '../vocabulario';

interface Props {
  foto: Foto;
  onApagar: () => void;
  onFechar: () => void;
}

/** One photo over the whole window; a click outside the picture and its caption closes it. */
export function VisorFoto({ foto, onApagar, onFechar }: Props) {
  const ref = useRef<HTMLDialogElement>(null);
  const rotulo = ROTULO_MOMENTO_FOTO[foto.momento];

  // A modal dialog element, so the shell's function keys rest while it is open.
  useEffect(() => {
    ref.current?.showModal();
  }, []);

  return (
    <dialog
      ref={ref}
      aria-label={`Foto de ${rotulo}`}
      onCancel={(e) => {
        e.preventDefault();
        onFechar();
      }}
      onClick={(e) => {
        if (e.target === e.currentTarget) onFechar();
      }}
      className="m-0 flex size-full max-h-none max-w-none items-center justify-center bg-transparent p-4 backdrop:bg-black/70"
    >
      <figure className="flex max-w-full flex-col items-center gap-2">
        {foto.endereco && <img src={foto.endereco} alt={`Foto de ${rotulo}`} className="max-h-[75vh] max-w-full rounded-md" />}
        <figcaption className="flex items-center gap-3 text-sm text-white">
          <span>{`${primeiraMaiuscula(rotulo)} · ${formatarDataHora(foto.criado_em)}`}</span>
          <Botao tamanho="sm" variante="perigo" className="bg-superficie" onClick={onApagar}>
            Apagar
          </Botao>
          <button
            type="button"
            aria-label="Fechar"
            title="Fechar"
            onClick={onFechar}
            className="cursor-pointer rounded p-1 text-white hover:bg-white/20"
          >
            <X aria-hidden className="size-5" />
          </button>
        </figcaption>
      </figure>
    </dialog>
  );
}
