import { backend } from '../../core/backend';
import { exigirAlteracao } from '../../core/erros';

type CamposEditaveis = Partial<{ laudo_tecnico: string | null; desconto: number; tecnico_id: string | null }>;

export async function atualizarOrdem(id: string, campos: CamposEditaveis): Promise<void> {
  await exigirAlteracao(backend.from('ordens').update(campos).eq('id', id).select('id'), 'a OS');
}
