import { useRef, useState, type PointerEvent } from 'react';
import { nomeProprio } from '../../core/texto';
import { Botao, Campo } from '../kit';
import { ALTURA_PAD, LARGURA_PAD, pontoNoPad } from '../regras/assinatura';

interface Props {
  nomeCliente: string | null;
  onErro: (texto: string) => void;
  /** True when the signature was stored. */
  onGravar: (png: Blob, nome: string | null) => Promise<boolean>;
}

function pincel(tela: HTMLCanvasElement): CanvasRenderingContext2D | null {
  const contexto = tela.getContext('2d');
  if (contexto) {
    contexto.lineWidth = 2.5;
    contexto.lineCap = 'round';
    contexto.lineJoin = 'round';
    contexto.strokeStyle = '#1a2233';
  }
  return contexto;
}

function ponto(e: PointerEvent<HTMLCanvasElement>) {
  const caixa = e.currentTarget.getBoundingClientRect();
  return pontoNoPad(e.clientX - caixa.left, e.clientY - caixa.top, caixa.width, caixa.height);
}

/** The drawing pad: finger, pen and mouse alike. Mounted anew each time it is shown. */
export function PadAssinatura({ nomeCliente, onErro, onGravar }: Props) {
  const tela = useRef<HTMLCanvasElement>(null);
  const riscando = useRef(false);
  const [desenhado, setDesenhado] = useState(false);
  // Filled once per pad shown: a name the user emptied stays empty.
  const [nome, setNome] = useState(nomeCliente ?? '');
  const [gravando, setGravando] = useState(false);

  function comecar(e: PointerEvent<HTMLCanvasElement>) {
    const contexto = pincel(e.currentTarget);
    if (!contexto) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    const { x, y } = ponto(e);
    contexto.beginPath();
    contexto.moveTo(x, y);
    riscando.current = true;
    setDesenhado(true);
  }

  function riscar(e: PointerEvent<HTMLCanvasElement>) {
    const contexto = riscando.current ? e.currentTarget.getContext('2d') : null;
    if (!contexto) return;
    const { x, y } = ponto(e);
    contexto.lineTo(x, y);
    contexto.stroke();
  }

  function limpar() {
    tela.current?.getContext('2d')?.clearRect(0, 0, LARGURA_PAD, ALTURA_PAD);
    setDesenhado(false);
  }

  async function gravar() {
    const superficie = tela.current;
    if (!superficie) return;
    setGravando(true);
    const png = await new Promise<Blob | null>((pronto) => superficie.toBlob(pronto, 'image/png'));
    if (!png) onErro('não deu para gerar a imagem da assinatura');
    else {
      const limpo = nome.trim();
      if (await onGravar(png, limpo ? nomeProprio(limpo) : null)) limpar();
    }
    setGravando(false);
  }

  const fim = () => {
    riscando.current = false;
  };

  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm text-texto-fraco">
        Vire a tela para o cliente. Ele assina com o dedo ou com o mouse, e fica gravado com data e hora.
      </p>
      <canvas
        ref={tela}
        width={LARGURA_PAD}
        height={ALTURA_PAD}
        aria-label="Espaço para assinar"
        onPointerDown={comecar}
        onPointerMove={riscar}
        onPointerUp={fim}
        onPointerCancel={fim}
        className="h-40 w-full cursor-crosshair touch-none rounded-md border border-dashed border-borda-forte bg-white"
      />
      <Campo
        rotulo="Quem está assinando"
        dica="Nem sempre é o titular que vem buscar"
        autoComplete="off"
        value={nome}
        onChange={(e) => setNome(e.target.value)}
      />
      <div className="flex justify-end gap-2">
        <Botao disabled={!desenhado} onClick={limpar}>
          Limpar
        </Botao>
        <Botao variante="primario" disabled={!desenhado || gravando} onClick={() => void gravar()}>
          {gravando ? 'Gravando…' : 'Gravar assinatura'}
        </Botao>
      </div>
    </div>
  );
}
