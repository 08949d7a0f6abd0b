import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';
import type { EstadoChecklist } from '../vocabulario';

export async function mudarEstadoChecklist(id: string, estado: EstadoChecklist): Promise<void> {
  await exigirAlteracao(backend.from('ordem_checklist').update({ estado }).eq('id', id).select('id'), 'o checklist');
}
