import { backend } from './backend';
import { dados } from './erros';

/** The store new rows belong to; the session's store is asked of the backend, never assumed. */
export async function lojaAtual(): Promise<string> {
  const id = await dados(backend.rpc('tenant_atual'));
  if (!id) throw new Error('sem loja: entre de novo');
  return id;
}
