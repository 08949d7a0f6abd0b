import { backend } from '../../core/backend';
import { dados } from '../../core/erros';

export interface ItemVendido {
  id: string;
  descricao: string;
  quantidade: number;
  preco_unit: number;
  custo_unit: number;
}

export async function itensDaVenda(vendaId: string): Promise<ItemVendido[]> {
  return dados(
    backend
      .from('venda_itens')
      .select('id, descricao, quantidade, preco_unit, custo_unit')
      .eq('venda_id', vendaId)
      .order('criado_em')
      .order('id'),
  );
}
