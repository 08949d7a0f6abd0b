import { useCallback, useEffect, useId, useRef, useState, type ChangeEvent } from 'react';
import { ImageIcon } from 'lucide-react';
import { formatarDataHora } from '../../core/datas';
import { traduzirErro } from '../../core/erros';
import { marcar } from '../../core/marcas';
import { primeiraMaiuscula } from '../../core/texto';
import { adicionarFoto, apagarFoto, listarFotos, type Foto } from '../api/fotos';
import { Botao } from '../kit';
import { MOMENTOS_FOTO, ROTULO_MOMENTO_FOTO, type MomentoFoto } from '../vocabulario';
import { prepararFoto } from './prepararFoto';
import { VisorFoto } from './VisorFoto';

// Per photo, for the benchmark: reduced (decode, resize, encode) and stored (file and row).
const MARCA_FOTO_INICIO = 'foto:inicio';
const MARCA_FOTO_PREPARADA = 'foto:preparada';
const MARCA_FOTO_ENVIADA = 'foto:enviada';

interface Props {
  ordemId: string;
  tenantId: string;
  onErro: (texto: string) => void;
}

/** "Fotos": entry, service and exit photos, reduced in the page and stored one by one. Key = order id. */
export function SecaoFotos({ ordemId, tenantId, onErro }: Props) {
  const [fotos, setFotos] = useState<Foto[] | null>(null);
  const [enviando, setEnviando] = useState<MomentoFoto | null>(null);
  const [aberta, setAberta] = useState<Foto | null>(null);

  const ler = useCallback(async () => {
    try {
      setFotos(await listarFotos(ordemId));
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }, [ordemId, onErro]);

  useEffect(() => {
    void ler();
  }, [ler]);

  async function enviar(momento: MomentoFoto, arquivos: File[]) {
    setEnviando(momento);
    try {
      // One after another: a dozen large photos decoded at once would exhaust a small machine's memory.
      for (const arquivo of arquivos) {
        marcar(MARCA_FOTO_INICIO);
        const pronta = await prepararFoto(arquivo);
        marcar(MARCA_FOTO_PREPARADA);
        await adicionarFoto({ tenantId, ordemId, momento, arquivo: pronta });
        marcar(MARCA_FOTO_ENVIADA);
      }
      await ler();
    } catch (erro) {
      onErro(traduzirErro(erro));
    } finally {
      setEnviando(null);
    }
  }

  async function apagar(foto: Foto) {
    try {
      await apagarFoto(foto);
      setAberta(null);
      await ler();
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }

  return (
    <div className="flex flex-col gap-4">
      {MOMENTOS_FOTO.map((momento) => (
        <Momento
          key={momento}
          momento={momento}
          fotos={fotos?.filter((f) => f.momento === momento) ?? null}
          enviando={enviando}
          onEscolher={(arquivos) => void enviar(momento, arquivos)}
          onAbrir={setAberta}
        />
      ))}
      {aberta && <VisorFoto foto={aberta} onApagar={() => void apagar(aberta)} onFechar={() => setAberta(null)} />}
    </div>
  );
}

interface PropsMomento {
  momento: MomentoFoto;
  fotos: Foto[] | null;
  enviando: MomentoFoto | null;
  onEscolher: (arquivos: File[]) => void;
  onAbrir: (foto: Foto) => void;
}

function Momento({ momento, fotos, enviando, onEscolher, onAbrir }: PropsMomento) {
  const seletor = useRef<HTMLInputElement>(null);
  const titulo = useId();
  const rotulo = ROTULO_MOMENTO_FOTO[momento];

  function escolher(e: ChangeEvent<HTMLInputElement>) {
    const arquivos = Array.from(e.target.files ?? []);
    // Emptied so that choosing the same file again still fires a change.
    e.target.value = '';
    if (arquivos.length > 0) onEscolher(arquivos);
  }

  return (
    <div role="group" aria-labelledby={titulo} className="flex flex-col gap-2">
      <div className="flex items-center gap-2">
        <h3 id={titulo} className="text-sm font-medium">{primeiraMaiuscula(rotulo)}</h3>
        <span className="rounded-full bg-superficie-alta px-2 text-xs text-texto-fraco">
          {fotos?.length ?? 0}
        </span>
        <Botao
          tamanho="sm"
          className="ml-auto"
          disabled={enviando !== null}
          onClick={() => seletor.current?.click()}
        >
          {enviando === momento ? 'Enviando…' : 'Adicionar'}
        </Botao>
        <input ref={seletor} type="file" accept="image/*" capture="environment" multiple hidden onChange={escolher} />
      </div>
      {fotos === null ? (
        <p className="text-sm text-texto-apagado">Carregando…</p>
      ) : fotos.length === 0 ? (
        <p className="text-sm text-texto-apagado">Sem foto.</p>
      ) : (
        <ul className="flex flex-wrap gap-2">
          {fotos.map((foto) => (
            <li key={foto.id}>
              <button
                type="button"
                title={formatarDataHora(foto.criado_em)}
                aria-label={`Foto de ${rotulo}`}
                onClick={() => onAbrir(foto)}
                className="flex size-20 cursor-pointer items-center justify-center overflow-hidden rounded-md border border-borda bg-superficie-alta"
              >
                {foto.endereco ? (
                  <img src={foto.endereco} alt={`Foto de ${rotulo}`} className="size-full object-cover" />
                ) : (
                  <ImageIcon aria-hidden className="size-6 text-texto-apagado" />
                )}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
