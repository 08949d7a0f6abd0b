import { useCallback, useEffect, useRef, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { periodoDoResumo, type EscolhaPeriodo } from '../../core/periodos';
import { vendasDoPeriodo, type VendaCaixa } from '../api/vendasDoPeriodo';

/**
 * The sales of the chosen period, read when it is chosen and on demand. An answer for a period no
 * longer chosen is dropped; the list shown stays until the next one arrives, and a failure keeps it.
 */
export function useVendasDoPeriodo(escolha: EscolhaPeriodo) {
  const [vendas, setVendas] = useState<VendaCaixa[]>([]);
  const [carregou, setCarregou] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const numero = useRef(0);
  const atual = useRef(escolha);

  const carregar = useCallback(async (e: EscolhaPeriodo) => {
    const meu = ++numero.current;
    try {
      const linhas = await vendasDoPeriodo(periodoDoResumo(e));
      if (meu !== numero.current) return;
      setVendas(linhas);
      setErro(null);
    } catch (falha) {
      if (meu === numero.current) setErro(traduzirErro(falha));
    } finally {
      if (meu === numero.current) setCarregou(true);
    }
  }, []);

  useEffect(() => {
    atual.current = escolha;
    void carregar(escolha);
  }, [escolha, carregar]);

  const recarregar = useCallback(() => carregar(atual.current), [carregar]);
  return { vendas, carregou, erro, setErro, recarregar };
}
