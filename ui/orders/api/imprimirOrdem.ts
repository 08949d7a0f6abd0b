import { sessao } from '../../core/useSessao';
import { imprimirOrdemCarregada } from '../impressao/imprimir';
import { carregarChecklist, carregarOrdem, carregarPecas, carregarServicos } from './detalhe';

/** The orders list's print: the order and its lines read fresh, all at once, then the A4 receipt. */
export async function imprimirOrdem(id: string): Promise<void> {
  const [ordem, servicos, pecas, checklist] = await Promise.all([
    carregarOrdem(id),
    carregarServicos(id),
    carregarPecas(id),
    carregarChecklist(id),
  ]);
  await imprimirOrdemCarregada({ loja: sessao.obter().tenant, ordem, servicos, pecas, checklist }, 'a4');
}
