import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import type { Database } from './banco.tipos';
import { avisarClienteCarregado } from './clienteCarregado';
import { CONFIG } from './config';

/**
 * Builds the page's one backend client. The session lives in local storage, refreshes itself and is
 * never taken from the URL; PKCE so that no token ever travels in a link.
 */
export function criarCliente(url: string, chave: string, opcoes: { fetch?: typeof fetch } = {}): SupabaseClient<Database> {
  const cliente = createClient<Database>(url, chave, {
    auth: {
      flowType: 'pkce',
      persistSession: true,
      autoRefreshToken: true,
      detectSessionInUrl: false,
    },
    global: opcoes.fetch ? { fetch: opcoes.fetch } : {},
  });
  // Nothing is retried by the program, but supabase-js 2.109 retries failed reads (GET/HEAD) up to three
  // times on its own and does not pass `db.retry` through (supabase-js#2570, fixed in a later release).
  // Setting it on the table client covers every from()/rpc()/schema() builder made from it.
  (cliente as unknown as { rest: { retry?: boolean } }).rest.retry = false;
  return cliente;
}

export const backend = criarCliente(CONFIG.urlBackend, CONFIG.chavePublica);
// The session store waits for this when no session was left to restore.
avisarClienteCarregado();
