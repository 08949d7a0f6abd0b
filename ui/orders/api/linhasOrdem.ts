import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import type { Database } from '../../core/banco.tipos';
import { inserirUmaVez } from '../../core/umaVez';

type Inserir<T extends keyof Database['public']['Tables']> = Database['public']['Tables'][T]['Insert'];

export interface NovoServico {
  id: string;
  ordemId: string;
  descricao: string;
  centavos: number;
  servicoId: string | null;
}

// The backend takes `tenant_id` from the order; the client may not write it.
export async function lancarServico(s: NovoServico): Promise<void> {
  const linha = { id: s.id, ordem_id: s.ordemId, descricao: s.descricao, preco: s.centavos / 100, servico_id: s.servicoId };
  await inserirUmaVez(backend.from('ordem_servicos').insert(linha as Inserir<'ordem_servicos'>));
}

export async function removerServico(id: string): Promise<void> {
  await dados(backend.from('ordem_servicos').delete().eq('id', id));
}

export interface NovaPeca {
  id: string;
  ordemId: string;
  pecaId: string;
  quantidade: number;
}

/** The backend prices the line and takes the quantity out of stock. */
export async function lancarPeca(p: NovaPeca): Promise<void> {
  const linha = { id: p.id, ordem_id: p.ordemId, peca_id: p.pecaId, quantidade: p.quantidade };
  await inserirUmaVez(backend.from('ordem_pecas').insert(linha as Inserir<'ordem_pecas'>));
}

/** The backend puts the quantity back into stock. */
export async function removerPeca(id: string): Promise<void> {
  await dados(backend.from('ordem_pecas').delete().eq('id', id));
}
