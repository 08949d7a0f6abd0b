import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';
import type { StatusOrdem } from '../../core/vocabulario';

/** Every move but the delivery. */
export async function mudarStatus(id: string, status: Exclude<StatusOrdem, 'entregue'>): Promise<void> {
  await exigirAlteracao(backend.from('ordens').update({ status }).eq('id', id).select('id'), 'o status da OS');
}
