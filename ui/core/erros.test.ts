import { describe, expect, it } from 'vitest';
import { dados, exigirAlteracao, MENSAGEM_BANCO_ANTIGO, mensagemDoErro, traduzirErro } from './erros';

describe('traduzirErro, row by row against what the backend and the engines really say', () => {
  it.each([
    ['Invalid login credentials', 'E-mail ou senha incorretos'],
    ['Email not confirmed', 'Confirme o e-mail antes de entrar'],
    ['User already registered', 'Já existe conta com esse e-mail'],
    ['A user with this email address has already been registered', 'Já existe conta com esse e-mail'],
    ['Password should be at least 6 characters.', 'A senha é curta demais'],
    ['Password should be at least 8 characters.', 'A senha é curta demais'],
    ['Request rate limit reached', 'Muitas tentativas seguidas; aguarde um pouco'],
    ['For security purposes, you can only request this after 42 seconds.', 'Muitas tentativas seguidas; aguarde um pouco'],
    ['email rate limit exceeded', 'Muitas tentativas seguidas; aguarde um pouco'],
    ['Too Many Requests', 'Muitas tentativas seguidas; aguarde um pouco'],
    ['Signups not allowed for this instance', 'Cadastro desativado no servidor'],
    ['Signup is disabled', 'Cadastro desativado no servidor'],
    ['Failed to fetch', 'Sem conexão com o servidor'],
    ['TypeError: Failed to fetch', 'Sem conexão com o servidor'],
    ['NetworkError when attempting to fetch resource.', 'Sem conexão com o servidor'],
    ['Load failed', 'Sem conexão com o servidor'],
    ['TypeError: Load failed', 'Sem conexão com o servidor'],
    ['duplicate key value violates unique constraint "clientes_tenant_telefone_key"', 'Já existe cliente com esse telefone'],
    ['duplicate key value violates unique constraint "tenants_slug_key"', 'Já existe loja com esse nome; ajuste um pouco'],
    ['duplicate key value violates unique constraint "pecas_tenant_sku_key"', 'Já existe peça com esse sku'],
    ['Este usuário já está ligado a uma loja.', 'Esta conta já tem uma loja'],
    ['new row violates row-level security policy for table "ordens"', 'Sem permissão para esta operação'],
    ['column clientes.foo does not exist', MENSAGEM_BANCO_ANTIGO],
    ['relation "public.cliente" does not exist', MENSAGEM_BANCO_ANTIGO],
    ["Could not find the 'foo' column of 'clientes' in the schema cache", MENSAGEM_BANCO_ANTIGO],
    ['Could not find the function public.criar_loja(p_nome) in the schema cache', MENSAGEM_BANCO_ANTIGO],
    ["Could not find the table 'public.cliente' in the schema cache", MENSAGEM_BANCO_ANTIGO],
    ['permission denied for table clientes', 'Sem permissão para esta operação'],
    ['permission denied for schema auth', 'permission denied for schema auth'],
    ['Token has expired or is invalid', 'Token has expired or is invalid'],
    ['duplicate key value violates unique constraint "ordens_pkey"', 'duplicate key value violates unique constraint "ordens_pkey"'],
  ])('%s', (mensagem, esperado) => expect(traduzirErro({ message: mensagem })).toBe(esperado));

  it('takes the first matching row, in order', () => {
    // Both row 7 ("network") and a later row could match; the earlier one wins.
    expect(traduzirErro({ message: 'network: relation x does not exist' })).toBe('Sem conexão com o servidor');
  });

  it('the database-version message names the pending-updates script', () => {
    expect(MENSAGEM_BANCO_ANTIGO).toBe(
      'Este banco de dados está mais antigo que o programa. Falta aplicar as atualizações do sistema (supabase/aplicar_pendentes.sql). Enquanto isso, esta tela não funciona.',
    );
  });

  it.each([
    [new TypeError('Failed to fetch'), 'Sem conexão com o servidor'],
    ['Invalid login credentials', 'E-mail ou senha incorretos'],
    ['qualquer coisa', 'qualquer coisa'],
    [{ message: '' }, 'Erro inesperado'],
    ['', 'Erro inesperado'],
    [null, 'Erro inesperado'],
    [undefined, 'Erro inesperado'],
    [42, '42'],
  ])('any thrown value: %j', (erro, esperado) => expect(traduzirErro(erro)).toBe(esperado));
});

describe('exigirAlteracao', () => {
  const responder = <T,>(data: T[] | null, error: { message: string } | null = null) => Promise.resolve({ data, error });

  it('returns the changed rows', async () => {
    await expect(exigirAlteracao(responder([{ id: 7 }]), 'o cliente')).resolves.toEqual([{ id: 7 }]);
  });

  it.each([[[]], [null]])('an empty reply (%j) is a failure naming the subject', async (dados) => {
    const erro = await exigirAlteracao(responder(dados), 'a OS').catch((e: unknown) => e);
    expect(erro).toBeInstanceOf(Error);
    const mensagem = (erro as Error).message;
    expect(mensagem.startsWith('Não foi possível salvar a OS. O banco recusou a alteração')).toBe(true);
    expect(mensagem).toMatch(/— .*o registro pertencer a outra loja\.$/);
    expect(traduzirErro(erro)).toBe(mensagem);
  });

  it('a backend error is raised with its own message, for traduzirErro', async () => {
    const erro = await exigirAlteracao(
      responder(null, { message: 'new row violates row-level security policy for table "clientes"' }),
      'o cliente',
    ).catch((e: unknown) => e);
    expect((erro as Error).message).toBe('new row violates row-level security policy for table "clientes"');
    expect(traduzirErro(erro)).toBe('Sem permissão para esta operação');
  });
});

describe('dados', () => {
  it('gives the rows of an answer without error', async () => {
    await expect(dados(Promise.resolve({ data: [{ id: 1 }], error: null }))).resolves.toEqual([{ id: 1 }]);
  });

  it('raises the backend error as an Error that keeps its code and hint', async () => {
    const erro = await dados(
      Promise.resolve({ data: null, error: { message: 'cliente_existente: x', code: 'P0001', hint: 'Ana' } }),
    ).catch((e: unknown) => e);
    expect(erro).toBeInstanceOf(Error);
    expect(erro).toMatchObject({ message: 'cliente_existente: x', code: 'P0001', hint: 'Ana' });
  });

  it('raises an error that already is an Error as it is', async () => {
    const original = Object.assign(new Error('permission denied for table ordens'), { code: '42501' });
    await expect(dados(Promise.resolve({ data: null, error: original }))).rejects.toBe(original);
  });
});

describe('mensagemDoErro', () => {
  it.each([
    [new Error('a recusa do banco'), 'a recusa do banco'],
    [{ message: 'de um objeto' }, 'de um objeto'],
    [{ message: '' }, 'o padrão da tela'],
    ['um texto solto', 'o padrão da tela'],
    [null, 'o padrão da tela'],
  ])('%j', (erro, esperado) => expect(mensagemDoErro(erro, 'o padrão da tela')).toBe(esperado));
});
