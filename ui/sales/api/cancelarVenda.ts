import { backend } from '../../core/backend';
import { dados } from '../../core/erros';

/** The backend stamps the sale and puts every line back in stock; an empty reason goes as null. */
export async function cancelarVenda(vendaId: string, motivo: string): Promise<void> {
  await dados(backend.rpc('cancelar_venda', { p_venda_id: vendaId, p_motivo: motivo.trim() === '' ? null : motivo }));
}
