export const MENSAGEM_BANCO_ANTIGO =
  'Este banco de dados está mais antigo que o programa. Falta aplicar as atualizações do sistema ' +
  '(supabase/aplicar_pendentes.sql). Enquanto isso, esta tela não funciona.';

const SEM_PERMISSAO = 'Sem permissão para esta operação';

/** Tried in order; the first pattern that matches the message gives the text. */
const TRADUCOES: ReadonlyArray<readonly [RegExp, string]> = [
  [/invalid login credentials/i, 'E-mail ou senha incorretos'],
  [/email not confirmed/i, 'Confirme o e-mail antes de entrar'],
  [/user already registered|already been registered/i, 'Já existe conta com esse e-mail'],
  [/password should be at least/i, 'A senha é curta demais'],
  [/for security purposes|rate limit|too many requests/i, 'Muitas tentativas seguidas; aguarde um pouco'],
  [/signups not allowed|signup is disabled/i, 'Cadastro desativado no servidor'],
  // WebKit (the desktop program's engine) words a refused connection "Load failed".
  [/failed to fetch|network|load failed/i, 'Sem conexão com o servidor'],
  [/duplicate key value.*clientes_tenant_telefone/i, 'Já existe cliente com esse telefone'],
  [/duplicate key value.*tenants_slug/i, 'Já existe loja com esse nome; ajuste um pouco'],
  [/duplicate key value.*pecas_tenant_sku/i, 'Já existe peça com esse sku'],
  [/já está ligado a uma loja/i, 'Esta conta já tem uma loja'],
  [/violates row-level security/i, SEM_PERMISSAO],
  [/column .* does not exist/i, MENSAGEM_BANCO_ANTIGO],
  [/relation .* does not exist/i, MENSAGEM_BANCO_ANTIGO],
  [/could not find the .* column .* in the schema cache/i, MENSAGEM_BANCO_ANTIGO],
  [/could not find the function .* in the schema cache/i, MENSAGEM_BANCO_ANTIGO],
  [/schema cache/i, MENSAGEM_BANCO_ANTIGO],
  [/permission denied for (table|column|relation)/i, SEM_PERMISSAO],
];

function mensagemDe(erro: unknown): string {
  if (erro === null || erro === undefined) return '';
  if (typeof erro === 'object' && 'message' in erro) return String((erro as { message: unknown }).message ?? '');
  return String(erro);
}

/** Portuguese text for any failure: backend errors, network errors, thrown values. Never throws. */
export function traduzirErro(erro: unknown): string {
  const mensagem = mensagemDe(erro);
  if (mensagem === '') return 'Erro inesperado';
  for (const [padrao, texto] of TRADUCOES) if (padrao.test(mensagem)) return texto;
  return mensagem;
}

export interface ErroBackend {
  message: string;
  code?: string;
  details?: string | null;
  hint?: string | null;
}

/** supabase-js answers errors as values; screens want something they can throw and translate. */
export function comoErro(erro: ErroBackend): Error {
  return erro instanceof Error ? erro : Object.assign(new Error(erro.message), erro);
}

type Resposta<T> = { data: T; error: null } | { data: null; error: ErroBackend };

/** Unwraps `{data, error}`: the backend's error is raised with its message as it came. */
export async function dados<T>(pedido: PromiseLike<Resposta<T>>): Promise<T> {
  const resposta = await pedido;
  if (resposta.error) throw comoErro(resposta.error);
  return resposta.data;
}

/** The error's own message as the backend gave it, or the screen's fallback when it has none. */
export function mensagemDoErro(e: unknown, padrao: string): string {
  const m = e && typeof e === 'object' && 'message' in e ? String((e as { message: unknown }).message) : '';
  return m || padrao;
}

/**
 * The write check: an update the backend accepted but that changed no row (row-level security hides
 * another store's rows) must not pass for success. `pedido` must ask for the changed ids.
 */
export async function exigirAlteracao<T>(
  pedido: PromiseLike<{ data: T[] | null; error: ErroBackend | null }>,
  assunto: string,
): Promise<T[]> {
  const { data: linhas, error } = await pedido;
  if (error) throw comoErro(error);
  if (!linhas || linhas.length === 0) {
    throw new Error(
      `Não foi possível salvar ${assunto}. O banco recusou a alteração — o motivo mais comum é o registro pertencer a outra loja.`,
    );
  }
  return linhas;
}
