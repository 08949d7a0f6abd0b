import { contaComLoja, criarConta, emailUnico, entrar, expect, test } from './apoio';

// One test a route: seven fresh pages in one test outgrew its time budget on a loaded machine.
test.describe('signed out: guarded routes go to sign-in, replacing the history entry', () => {
  test.use({ semBackend: true });
  for (const [pedida, esperada] of [
    ['/#/painel', /#\/entrar$/],
    ['/#/os/123', /#\/entrar$/],
    ['/#/criar-loja', /#\/entrar$/],
    ['/#/rota-que-nao-existe', /#\/entrar$/],
    ['/', /#\/entrar$/],
    ['/#/cadastro', /#\/cadastro$/],
    ['/#/recuperar-senha', /#\/recuperar-senha$/],
  ] as const) {
    test(pedida, async ({ page }) => {
      await page.goto(pedida);
      await expect(page).toHaveURL(esperada);
      await expect(page.getByRole('heading', { level: 1 })).toBeVisible();
      // about:blank and the page itself: a redirect leaves no entry behind.
      expect(await page.evaluate(() => history.length), pedida).toBe(2);
    });
  }
});

test('signed in without a store: every route but recovery opens store creation', async ({ page, request }) => {
  const email = emailUnico('sem-loja');
  await criarConta(request, email);
  await entrar(page, email);
  await expect(page).toHaveURL(/#\/criar-loja$/);
  for (const pedida of ['/#/ordens', '/#/entrar', '/#/cadastro', '/#/painel']) {
    await page.goto(pedida);
    await expect(page).toHaveURL(/#\/criar-loja$/);
  }
  await page.goto('/#/recuperar-senha');
  await expect(page.getByRole('heading', { name: 'Recuperar a senha' })).toBeVisible();

  await page.goto('/#/criar-loja');
  await page.getByRole('button', { name: 'Sair desta conta' }).click();
  await expect(page).toHaveURL(/#\/entrar$/);
});

test('signed in with a store: account screens go to the dashboard without showing their form', async ({ page, request }) => {
  const email = await contaComLoja(request, 'Loja Guardada');
  await entrar(page, email);
  await expect(page).toHaveURL(/#\/painel$/);
  let formulario = false;
  for (const pedida of ['/#/entrar', '/#/cadastro', '/#/criar-loja', '/#/xyz']) {
    await page.goto(pedida);
    formulario ||= await page.getByRole('button', { name: /^(Entrar|Criar conta|Criar loja)$/ }).isVisible();
    await expect(page).toHaveURL(/#\/painel$/);
  }
  expect(formulario).toBe(false);
  // A main route shows the main layout, whatever its screen holds.
  await page.goto('/#/financeiro');
  await expect(page).toHaveURL(/#\/financeiro$/);
  await expect(page.getByRole('banner').getByText('Loja Guardada')).toBeVisible();
  await page.goto('/#/recuperar-senha');
  await expect(page.getByRole('heading', { name: 'Recuperar a senha' })).toBeVisible();

  await page.goto('/#/clientes');
  await page.getByRole('button', { name: 'Sair' }).click();
  await expect(page).toHaveURL(/#\/entrar$/);
  await page.goto('/#/clientes');
  await expect(page).toHaveURL(/#\/entrar$/);
});

test('after a reload the session is still there', async ({ page, request }) => {
  const email = await contaComLoja(request, 'Loja Persistente');
  await entrar(page, email);
  await expect(page.getByText('Loja Persistente')).toBeVisible();
  await page.reload();
  await expect(page).toHaveURL(/#\/painel$/);
  await expect(page.getByText('Loja Persistente')).toBeVisible();
});
