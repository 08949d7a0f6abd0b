import { BACKEND, CHAVE, SENHA, contaComLoja, criarConta, desviarBackend, emailUnico, entrar, expect, test, ultimoEmail } from './apoio';

const CONFIRMACAO = process.env['KELVORA_E2E_CONFIRMACAO_URL'] ?? 'http://127.0.0.1:54336';

test('sign-up with confirmation off lands on store creation', async ({ page }) => {
  await page.goto('/#/cadastro');
  await expect(page.getByLabel('Seu nome')).toBeFocused();
  await page.getByLabel('Seu nome').fill('  Maria Souza ');
  await page.getByLabel('E-mail').fill(emailUnico('cadastro'));
  await page.getByLabel('Senha').fill(SENHA);
  await page.getByRole('button', { name: 'Criar conta' }).click();
  await expect(page).toHaveURL(/#\/criar-loja$/);
  await expect(page.getByRole('heading', { name: 'Cadastrar a loja' })).toBeVisible();
});

test('a password of 7 characters is refused before anything is sent', async ({ page }) => {
  let enviados = 0;
  page.on('request', (r) => r.url().includes('/auth/v1/signup') && enviados++);
  await page.goto('/#/cadastro');
  await page.getByLabel('Seu nome').fill('Maria');
  await page.getByLabel('E-mail').fill(emailUnico('curta'));
  await page.getByLabel('Senha').fill('1234567');
  await page.getByRole('button', { name: 'Criar conta' }).click();
  await expect(page.getByText('Mínimo de 8 caracteres', { exact: true })).toHaveClass(/text-erro/);
  expect(enviados).toBe(0);
});

test('sign-up with confirmation on shows the confirmation view; signing in first is refused', async ({ page, request }) => {
  const saude = await request.get(`${CONFIRMACAO}/auth/v1/health`, { headers: { apikey: CHAVE } }).catch(() => null);
  expect(saude?.ok(), `server with e-mail confirmation not reachable at ${CONFIRMACAO}`).toBe(true);
  await desviarBackend(page, CONFIRMACAO);
  const email = emailUnico('confirmar');
  await page.goto('/#/cadastro');
  await page.getByLabel('Seu nome').fill('Maria');
  await page.getByLabel('E-mail').fill(email);
  await page.getByLabel('Senha').fill(SENHA);
  await page.getByRole('button', { name: 'Criar conta' }).click();
  await expect(page.getByRole('heading', { name: 'Confirme o e-mail' })).toBeVisible();
  await expect(page.getByText('Falta um passo para liberar o acesso')).toBeVisible();
  await expect(page.getByRole('status').filter({ hasText: 'Enviamos um link de confirmação.' })).toHaveText(
    'Enviamos um link de confirmação. Abra o e-mail, clique no link e depois entre normalmente — aí você cadastra a loja.',
  );
  await page.getByRole('link', { name: 'Voltar para entrar' }).click();
  await expect(page).toHaveURL(/#\/entrar$/);
  await page.getByLabel('E-mail').fill(email);
  await page.getByLabel('Senha', { exact: true }).fill(SENHA);
  await page.getByRole('button', { name: 'Entrar' }).click();
  await expect(page.getByRole('alert')).toHaveText('Confirme o e-mail antes de entrar');
});

test('a wrong password is refused and the form keeps what was typed', async ({ page, request }) => {
  const email = await contaComLoja(request);
  await entrar(page, email, 'senha-errada-1');
  await expect(page.getByRole('alert')).toHaveText('E-mail ou senha incorretos');
  await expect(page.getByLabel('E-mail')).toHaveValue(email);
  await expect(page.getByLabel('Senha', { exact: true })).toHaveValue('senha-errada-1');
  expect(await page.evaluate(() => localStorage.getItem('ostrevin:ultimo-email'))).toBeNull();
});

test('the e-mail that signed in is remembered, trimmed, and the password field focused', async ({ page, request }) => {
  const email = await contaComLoja(request, 'Loja Lembrada');
  await page.goto('/#/entrar');
  await expect(page.getByLabel('E-mail')).toBeFocused();
  await page.getByLabel('E-mail').fill(`  ${email} `);
  await page.getByLabel('Senha', { exact: true }).fill(SENHA);
  await page.getByRole('button', { name: 'Entrar' }).click();
  await expect(page).toHaveURL(/#\/painel$/);
  await expect(page.getByText('Loja Lembrada')).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('ostrevin:ultimo-email'))).toBe(email);

  await page.getByRole('button', { name: 'Sair' }).click();
  await expect(page).toHaveURL(/#\/entrar$/);
  await expect(page.getByLabel('E-mail')).toHaveValue(email);
  await expect(page.getByLabel('Senha', { exact: true })).toBeFocused();
});

test('password recovery with the code from the outbox ends signed in', async ({ page, request }) => {
  const email = await contaComLoja(request, 'Loja Recuperada');
  await page.goto('/#/recuperar-senha');
  await expect(page.getByText('Enviamos um código para o e-mail da conta')).toBeVisible();
  await page.getByLabel('E-mail').fill(' sem-arroba ');
  await page.getByRole('button', { name: 'Enviar código' }).click();
  await expect(page.getByText('Informe o e-mail da conta')).toBeVisible();

  await page.getByLabel('E-mail').fill(email);
  await page.getByRole('button', { name: 'Enviar código' }).click();
  await expect(page.getByText('Digite o código que chegou no e-mail')).toBeVisible();
  await expect(page.getByLabel('E-mail')).toBeDisabled();
  const codigo = (await ultimoEmail(email)).match(/\b(\d{6})\b/)?.[1];
  expect(codigo, 'the recovery mail carries a 6-digit code').toBeTruthy();

  const campoCodigo = page.getByLabel('Código de 6 dígitos');
  await expect(campoCodigo).toBeFocused();
  await campoCodigo.pressSequentially('12a45');
  await expect(campoCodigo).toHaveValue('1245');
  await page.getByLabel('Senha nova', { exact: true }).fill('nova-senha-456');
  await page.getByRole('button', { name: 'Trocar a senha' }).click();
  await expect(page.getByText('O código tem 6 dígitos')).toBeVisible();

  await campoCodigo.fill(codigo!);
  await page.getByRole('button', { name: 'Trocar a senha' }).click();
  await expect(page.getByRole('heading', { name: 'Senha trocada' })).toBeVisible();
  await expect(page.getByText('Sua senha foi alterada e você já está com a sessão aberta.')).toBeVisible();
  await page.getByRole('button', { name: 'Ir para o painel' }).click();
  await expect(page).toHaveURL(/#\/painel$/);
  await expect(page.getByText('Loja Recuperada')).toBeVisible();

  // The new password is the one that works now.
  await page.getByRole('button', { name: 'Sair' }).click();
  await entrar(page, email, 'nova-senha-456');
  await expect(page).toHaveURL(/#\/painel$/);
});

test('"Não chegou? Enviar de novo" goes back keeping the e-mail', async ({ page, request }) => {
  const email = emailUnico('reenvio');
  await criarConta(request, email);
  await page.goto('/#/recuperar-senha');
  await page.getByLabel('E-mail').fill(email);
  await page.getByRole('button', { name: 'Enviar código' }).click();
  await page.getByLabel('Código de 6 dígitos').fill('123');
  await page.getByRole('button', { name: 'Não chegou? Enviar de novo' }).click();
  await expect(page.getByText('Enviamos um código para o e-mail da conta')).toBeVisible();
  await expect(page.getByLabel('E-mail')).toHaveValue(email);
  await expect(page.getByLabel('E-mail')).toBeEnabled();
});

test('store creation with sample data lands on the dashboard with the store in the header', async ({ page, request }) => {
  const email = emailUnico('criar-loja');
  const token = await criarConta(request, email, 'Joana Prado');
  await entrar(page, email);
  await expect(page).toHaveURL(/#\/criar-loja$/);

  const sufixo = Date.now().toString(36);
  const nome = `Assistência São José ${sufixo}`;
  await page.getByLabel('Nome da loja').fill(nome);
  await page.getByLabel('Telefone (WhatsApp)').pressSequentially('11987654321');
  await expect(page.getByLabel('Telefone (WhatsApp)')).toHaveValue('(11) 98765-4321');
  await expect(page.getByLabel('Começar com dados de exemplo')).toBeChecked();
  await expect(page.getByText('2 clientes, 3 ordens em status diferentes e 5 peças, para você ver o painel funcionando')).toBeVisible();

  const pedido = page.waitForRequest('**/rest/v1/rpc/criar_loja');
  await page.getByRole('button', { name: 'Criar loja' }).click();
  expect((await pedido).postDataJSON()).toEqual({
    p_nome: nome,
    p_slug: `assistencia-sao-jose-${sufixo}`,
    p_telefone: '11987654321',
    p_cnpj: null,
    p_endereco: null,
    p_nome_usuario: 'Joana Prado',
  });
  await expect(page).toHaveURL(/#\/painel$/);
  await expect(page.getByRole('banner').getByText(nome)).toBeVisible();
  await expect(page.getByRole('banner').getByText('(11) 98765-4321')).toBeVisible();
  await expect(page.getByRole('banner').getByText('JP')).toBeVisible();

  const contar = async (tabela: string) => {
    const r = await request.get(`${BACKEND}/rest/v1/${tabela}?select=id`, {
      headers: { apikey: CHAVE, Authorization: `Bearer ${token}` },
    });
    return ((await r.json()) as unknown[]).length;
  };
  expect([await contar('clientes'), await contar('ordens'), await contar('pecas')]).toEqual([2, 3, 5]);
});
