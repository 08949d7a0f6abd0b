import type { QueryData } from '@supabase/supabase-js';
import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import { lerEmPaginas } from '../../core/paginas';
import { corteDoQuadro } from '../regras/quadro';
import { STATUS_QUADRO } from '../vocabulario';

/** What the board, the list and the dashboard show of an order; its row type follows from it. */
export const COLUNAS_QUADRO = `
  id, numero, status, defeito_relatado, data_entrada, data_previsao, data_entrega, valor_servico, valor_pecas,
  desconto, valor_total, pago, token_publico, garantia_dias, cliente:clientes(nome, telefone),
  aparelho:aparelhos(marca, modelo, cor, imei)`;

const consultaQuadro = () => backend.from('ordens').select(COLUNAS_QUADRO);

export type OrdemQuadro = QueryData<ReturnType<typeof consultaQuadro>>[number];

/**
 * A fingerprint of the board's rows as the database holds them now: while it is the one taken before
 * the last read, a reload would change nothing.
 */
export function assinaturaQuadro(agora: Date): Promise<string | null> {
  return dados(backend.rpc('assinatura_quadro', { p_status: [...STATUS_QUADRO], p_corte: corteDoQuadro(agora) }));
}

/** Open orders plus those delivered since the cut-off, oldest entry first, read in pages. */
export async function carregarQuadro(agora: Date = new Date()): Promise<OrdemQuadro[]> {
  const corte = corteDoQuadro(agora);
  return lerEmPaginas((de, ate) =>
    consultaQuadro()
      .in('status', [...STATUS_QUADRO])
      .or(`status.neq.entregue,data_entrega.gte.${corte}`)
      .order('data_entrada', { ascending: true })
      .order('id', { ascending: true })
      .range(de, ate),
  );
}
