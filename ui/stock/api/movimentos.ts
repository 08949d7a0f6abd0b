import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import type { LinhaCompra } from '../regras/compras';
import type { Movimento } from '../regras/extrato';

export type MovimentoExtrato = Movimento & { usuario: { nome: string } | null };

/** The item's 20 latest movements, newest first. */
export async function lerExtrato(pecaId: string): Promise<MovimentoExtrato[]> {
  return dados(
    backend
      .from('estoque_movimentos')
      .select('id, tipo, quantidade, custo_unit, fornecedor, observacao, origem, criado_em, usuario:usuarios ( nome )')
      .eq('peca_id', pecaId)
      .order('criado_em', { ascending: false })
      .limit(20),
  );
}

export async function lerSaldo(pecaId: string): Promise<number> {
  const [item] = await dados(backend.from('pecas').select('estoque').eq('id', pecaId));
  if (!item) throw new Error('Item não encontrado no estoque desta loja.');
  return item.estoque;
}

export interface Entrada {
  quantidade: number;
  custoUnit: number | null;
  fornecedor: string;
  observacao: string;
}

/** Goods arrived; answers the new balance. */
export async function darEntrada(pecaId: string, e: Entrada): Promise<number> {
  const saldo = await dados(
    backend.rpc('entrada_estoque', {
      p_peca_id: pecaId,
      p_quantidade: e.quantidade,
      p_custo_unit: e.custoUnit,
      p_fornecedor: e.fornecedor.trim() || null,
      p_observacao: e.observacao.trim() || null,
    }),
  );
  return saldo ?? 0;
}

export interface Contagem {
  contado: number;
  motivo: string;
  perda: boolean;
  /** The balance the count was compared with; the backend refuses the count when it moved since. */
  saldoVisto: number;
}

/** The SQLSTATE of a count refused because the balance moved while it was made. */
export const SALDO_MUDOU = 'PT409';

/** The shelf was counted; answers the difference recorded. */
export async function registrarContagem(pecaId: string, c: Contagem): Promise<number> {
  const diferenca = await dados(
    backend.rpc('ajustar_estoque', {
      p_peca_id: pecaId,
      p_contado: c.contado,
      p_motivo: c.motivo.trim() || null,
      p_perda: c.perda,
      p_saldo_visto: c.saldoVisto,
    }),
  );
  return diferenca ?? 0;
}

export async function lerListaDeCompras(): Promise<LinhaCompra[]> {
  const linhas = (await dados(backend.rpc('lista_de_compras'))) ?? [];
  return linhas.flatMap((l) =>
    l.peca_id === null
      ? []
      : [
          {
            peca_id: l.peca_id,
            nome: l.nome ?? '',
            estoque: l.estoque ?? 0,
            saida_30d: l.saida_30d ?? 0,
            sugestao: l.sugestao ?? 0,
            custo: l.custo,
          },
        ],
  );
}
