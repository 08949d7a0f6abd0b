import { useCallback, useEffect, useRef, useState } from 'react';
import { mensagemDoErro } from '../../core/erros';
import {
  carregarChecklist,
  carregarHistorico,
  carregarOrdem,
  carregarPecas,
  carregarServicos,
  type ChecklistOrdem,
  type HistoricoOrdem,
  type OrdemDetalhe,
  type PecaOrdem,
  type ServicoOrdem,
} from '../api/detalhe';
import { RASCUNHOS_VAZIOS, rascunhosAposCarga, type Rascunhos } from './rascunhos';

export interface DadosOrdem {
  ordem: OrdemDetalhe;
  servicos: ServicoOrdem[];
  pecas: PecaOrdem[];
  checklist: ChecklistOrdem[];
  historico: HistoricoOrdem[];
}

/**
 * The order of the route with its four lists. The five reads run together and land together; a
 * silent reload does not fall back to the loading view; an answer for another order is dropped.
 */
export function useOrdemDetalhe(id: string | undefined) {
  const [dadosOrdem, setDados] = useState<DadosOrdem | null>(null);
  const [carregando, setCarregando] = useState(true);
  const [erro, setErro] = useState<string | null>(null);
  const [rascunhos, setRascunhos] = useState<Rascunhos>(RASCUNHOS_VAZIOS);
  const pedido = useRef(0);

  const carregar = useCallback(
    async (silencioso = false) => {
      if (!id) return;
      const meu = ++pedido.current;
      if (!silencioso) setCarregando(true);
      try {
        const [ordem, servicos, pecas, checklist, historico] = await Promise.all([
          carregarOrdem(id),
          carregarServicos(id),
          carregarPecas(id),
          carregarChecklist(id),
          carregarHistorico(id),
        ]);
        if (meu !== pedido.current) return;
        setDados({ ordem, servicos, pecas, checklist, historico });
        setRascunhos((r) => rascunhosAposCarga(r, ordem));
        setErro(null);
      } catch (e) {
        if (meu === pedido.current) setErro(mensagemDoErro(e, 'não deu para carregar a OS'));
      } finally {
        if (meu === pedido.current) setCarregando(false);
      }
    },
    [id],
  );

  useEffect(() => {
    void carregar();
  }, [carregar]);

  // The order on screen belongs to the route: another id shows the loading view until it lands.
  const atual = dadosOrdem && dadosOrdem.ordem.id === id ? dadosOrdem : null;

  return { dados: atual, carregando, erro, setErro, rascunhos, setRascunhos, carregar };
}
