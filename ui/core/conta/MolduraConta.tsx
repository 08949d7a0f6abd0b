import { useEffect, useState, type ReactNode } from 'react';
import { Link } from 'react-router-dom';
import { CONFIG, MARCA } from '../config';
import { LinkExterno } from '../LinkExterno';
import { Marca } from '../Marca';
import { sondarServidor, type EstadoServidor } from '../sondagem';
import { useDepoisDe } from '../useDepoisDe';

const ESTADO: Record<EstadoServidor, [string, string]> = {
  checando: ['Verificando o servidor', 'bg-marca-texto'],
  'no-ar': ['Servidor conectado', 'bg-ok'],
  fora: ['Sem conexão com o servidor', 'bg-erro'],
};

function StatusServidor() {
  const [estado, setEstado] = useState<EstadoServidor>('checando');
  useEffect(() => {
    let vivo = true;
    void sondarServidor(CONFIG.urlBackend, CONFIG.chavePublica).then((e) => vivo && setEstado(e));
    return () => {
      vivo = false;
    };
  }, []);
  const demorando = useDepoisDe(1000);
  const [texto, ponto] = ESTADO[estado];
  return (
    <p className="flex items-center gap-2 text-xs text-marca-texto" data-estado={estado}>
      <span aria-hidden className={`size-2 rounded-full ${ponto} ${estado === 'checando' && demorando ? 'animate-pulse' : ''}`} />
      {texto}
    </p>
  );
}

interface PropsMoldura {
  titulo: string;
  descricao?: ReactNode;
  rodape?: ReactNode;
  children: ReactNode;
}

/** The frame of every account screen: the brand panel on wide windows, the form card beside it. */
export function MolduraConta({ titulo, descricao, rodape, children }: PropsMoldura) {
  return (
    <div className="flex min-h-full items-center justify-center overflow-auto bg-marca-fundo bg-[radial-gradient(rgba(185,211,247,0.14)_1px,transparent_1px)] bg-size-[16px_16px] p-4">
      {/* A ring, not a blurred shadow: the blur's buffers stay in the engine's memory for an effect the
          dark backdrop hardly shows. */}
      <div className="flex w-full max-w-[880px] overflow-hidden rounded-xl bg-superficie ring-1 ring-black/20">
        <aside className="hidden w-[380px] shrink-0 flex-col justify-between gap-8 bg-marca p-8 text-menu-texto md:flex">
          <div className="flex flex-col gap-8">
            <Marca variante="claro" comDescricao />
            <div className="flex flex-col gap-3">
              <h2 className="text-2xl font-bold leading-tight text-white">
                Sua assistência
                <br />
                técnica organizada
              </h2>
              <p className="text-sm text-marca-texto">O que entrou, onde está e quando sai.</p>
            </div>
          </div>
          <div className="flex flex-col gap-1 text-xs text-marca-texto">
            <p className="font-semibold text-white">{MARCA.credito}</p>
            <p>{MARCA.slogan}</p>
            <LinkExterno href={CONFIG.siteFabricante} className="self-start underline hover:text-white">
              {CONFIG.rotuloSiteFabricante}
            </LinkExterno>
            <p>v{MARCA.versao}</p>
            <div className="mt-2">
              <StatusServidor />
            </div>
          </div>
        </aside>
        <main className="flex flex-1 flex-col gap-6 p-8">
          <div className="md:hidden">
            <Marca comDescricao />
          </div>
          <div className="flex flex-col gap-1">
            <h1 className="text-xl font-semibold text-texto">{titulo}</h1>
            {descricao && <p className="text-sm text-texto-fraco">{descricao}</p>}
          </div>
          {children}
          {rodape && <div className="text-sm text-texto-fraco">{rodape}</div>}
        </main>
      </div>
    </div>
  );
}

/** A link between account screens, as the frames' footers show it. */
export function LinkConta({ para, children }: { para: string; children: ReactNode }) {
  return (
    <Link to={para} className="font-medium text-acento hover:underline">
      {children}
    </Link>
  );
}
