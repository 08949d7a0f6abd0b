import { useEffect, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { AssinaturaMudou, gravarAssinatura, removerAssinatura, urlAssinatura } from '../api/assinatura';
import type { OrdemDetalhe } from '../api/detalhe';
import { Botao } from '../kit';
import { linhaAssinatura } from '../regras/assinatura';
import { PadAssinatura } from './PadAssinatura';

interface Props {
  ordem: OrdemDetalhe;
  onErro: (texto: string) => void;
  onMudou: () => Promise<void>;
}

/** "Assinatura do cliente": the stored signature, or the pad while there is none. Key = order id. */
export function SecaoAssinatura({ ordem, onErro, onMudou }: Props) {
  const caminho = ordem.assinatura_url;
  const [assinandoDeNovo, setAssinandoDeNovo] = useState(false);
  const [imagem, setImagem] = useState<{ caminho: string; endereco: string | null } | null>(null);

  useEffect(() => {
    if (!caminho) return;
    let atual = true;
    void urlAssinatura(caminho).then((endereco) => {
      if (atual) setImagem({ caminho, endereco });
    });
    return () => {
      atual = false;
    };
  }, [caminho]);

  async function falhou(erro: unknown) {
    // The reload clears the alert, so it comes first; the stored signature is shown to be checked.
    if (erro instanceof AssinaturaMudou) {
      setAssinandoDeNovo(false);
      await onMudou();
    }
    onErro(traduzirErro(erro));
  }

  async function assinarDeNovo(atual: string) {
    try {
      await removerAssinatura(ordem.id, atual);
      setAssinandoDeNovo(true);
      await onMudou();
    } catch (erro) {
      await falhou(erro);
    }
  }

  async function gravar(png: Blob, nome: string | null): Promise<boolean> {
    try {
      await gravarAssinatura({ tenantId: ordem.tenant_id, ordemId: ordem.id, png, nome });
    } catch (erro) {
      await falhou(erro);
      return false;
    }
    setAssinandoDeNovo(false);
    await onMudou();
    return true;
  }

  if (!caminho || assinandoDeNovo) {
    return <PadAssinatura nomeCliente={ordem.cliente?.nome ?? null} onErro={onErro} onGravar={gravar} />;
  }

  const endereco = imagem?.caminho === caminho ? imagem.endereco : null;
  return (
    <div className="flex flex-col gap-3">
      <div className="flex h-40 items-center justify-center rounded-md border border-borda bg-white">
        {endereco && <img src={endereco} alt="Assinatura do cliente" className="max-h-full max-w-full" />}
      </div>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <p className="text-sm">{linhaAssinatura(ordem.assinado_nome, ordem.assinado_em)}</p>
        <Botao onClick={() => void assinarDeNovo(caminho)}>Assinar de novo</Botao>
      </div>
    </div>
  );
}
