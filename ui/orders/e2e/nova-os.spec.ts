import { expect, test, type Page } from '@playwright/test';
import { criarOrdem, diaDaLoja, entrar, novaLoja, perderPrimeiraResposta, type Loja } from '../../e2e/loja';

async function preencherAparelho(page: Page) {
  await page.getByLabel('Marca').fill('Apple');
  await page.getByLabel('Modelo').fill('iPhone 11');
  await page.getByLabel('Defeito relatado').fill('Bateria estufada');
}

async function numeroDoAlerta(page: Page): Promise<number> {
  const texto = await page.getByText(/^OS nº \d+ aberta\.$/).textContent();
  return Number(/\d+/.exec(texto ?? '')![0]);
}

async function clienteDaOrdem(loja: Loja, numero: number) {
  const { data } = await loja.api.from('ordens').select('cliente_id, cliente:clientes(nome, telefone)').eq('numero', numero).single();
  return data as unknown as { cliente_id: string; cliente: { nome: string; telefone: string } };
}

test.describe('a phone already in the store', () => {
  test('same person: the existing customer is used', async ({ page }) => {
    const loja = await novaLoja();
    await criarOrdem(loja, { nome: 'Rita Lopes', telefone: '11955551111' });
    const { data: antes } = await loja.api.from('clientes').select('id').eq('telefone', '11955551111');
    await entrar(page, loja, '/os/nova');
    await page.getByLabel('Nome', { exact: true }).fill('Rita Lopes');
    await page.getByLabel('Telefone', { exact: true }).fill('11955551111');
    await page.getByLabel('Telefone', { exact: true }).blur();
    const dialogo = page.getByRole('dialog', { name: 'Esse telefone já tem dono' });
    await expect(dialogo).toContainText('Rita Lopes já está cadastrado com o telefone (11) 95555-1111. É a mesma pessoa?');
    // same name but for letter case: no rename offered
    await expect(dialogo.getByText(/o nome certo é/)).toHaveCount(0);
    await dialogo.getByRole('button', { name: /^É Rita Lopes/ }).click();
    await expect(page.getByText('(11) 95555-1111 · já é cliente da loja')).toBeVisible();
    await preencherAparelho(page);
    await page.getByRole('button', { name: 'Abrir OS' }).click();
    const cliente = await clienteDaOrdem(loja, await numeroDoAlerta(page));
    expect(cliente.cliente_id).toBe(antes![0]!.id);
  });

  test('same person with a corrected name: the record is renamed and used', async ({ page }) => {
    const loja = await novaLoja();
    await criarOrdem(loja, { nome: 'Rita Lopes', telefone: '11955552222' });
    await entrar(page, loja, '/os/nova');
    await page.getByLabel('Nome', { exact: true }).fill('Rita de Cássia Lopes');
    await page.getByLabel('Telefone', { exact: true }).fill('11955552222');
    await page.getByLabel('Telefone', { exact: true }).blur();
    const dialogo = page.getByRole('dialog', { name: 'Esse telefone já tem dono' });
    await dialogo.getByRole('button', { name: /o nome certo é Rita de Cássia Lopes/ }).click();
    await expect(dialogo).toBeHidden();
    await expect(page.getByText('Rita de Cássia Lopes', { exact: true })).toBeVisible();
    await preencherAparelho(page);
    await page.getByRole('button', { name: 'Abrir OS' }).click();
    const cliente = await clienteDaOrdem(loja, await numeroDoAlerta(page));
    expect(cliente.cliente.nome).toBe('Rita de Cássia Lopes');
    const { count } = await loja.api.from('clientes').select('id', { count: 'exact', head: true }).eq('telefone', '11955552222');
    expect(count).toBe(1);
  });

  test('another person: a second customer with the same phone, asked again only after editing', async ({ page }) => {
    const loja = await novaLoja();
    await criarOrdem(loja, { nome: 'Rita Lopes', telefone: '11955553333' });
    await entrar(page, loja, '/os/nova');
    const telefone = page.getByLabel('Telefone', { exact: true });
    await page.getByLabel('Nome', { exact: true }).fill('Paulo Lopes');
    await telefone.fill('11955553333');
    await telefone.blur();
    const dialogo = page.getByRole('dialog', { name: 'Esse telefone já tem dono' });
    await dialogo.getByRole('button', { name: /^É outra pessoa: Paulo Lopes/ }).click();
    await expect(page.getByText(/^Cliente novo com um telefone que já existe na loja\./)).toBeVisible();

    // leaving the field again does not ask
    await telefone.focus();
    await telefone.blur();
    await page.getByLabel('Marca').focus();
    await expect(dialogo).toBeHidden();

    // editing the phone asks again
    await telefone.fill('1195555333');
    await telefone.fill('11955553333');
    await telefone.blur();
    await expect(dialogo).toBeVisible();
    await dialogo.getByRole('button', { name: /^É outra pessoa/ }).click();

    await preencherAparelho(page);
    await page.getByRole('button', { name: 'Abrir OS' }).click();
    const cliente = await clienteDaOrdem(loja, await numeroDoAlerta(page));
    expect(cliente.cliente.nome).toBe('Paulo Lopes');
    const { count } = await loja.api.from('clientes').select('id', { count: 'exact', head: true }).eq('telefone', '11955553333');
    expect(count).toBe(2);
  });

  test('a clash found only by the procedure opens the same dialog', async ({ page }) => {
    const loja = await novaLoja();
    await entrar(page, loja, '/os/nova');
    await page.getByLabel('Nome', { exact: true }).fill('Sara Nunes');
    await page.getByLabel('Telefone', { exact: true }).fill('11955554444');
    const checagem = page.waitForResponse((r) => r.url().includes('/rest/v1/clientes') && r.url().includes('telefone=eq.'));
    await preencherAparelho(page);
    await checagem;
    // the customer appears only after the phone was checked
    await criarOrdem(loja, { nome: 'Sara Nunes', telefone: '11955554444' });
    await page.getByRole('button', { name: 'Abrir OS' }).click();
    const dialogo = page.getByRole('dialog', { name: 'Esse telefone já tem dono' });
    await dialogo.getByRole('button', { name: /^É Sara Nunes/ }).click();
    await page.getByRole('button', { name: 'Abrir OS' }).click();
    await expect(page.getByText(/^OS nº 2 aberta\.$/)).toBeVisible();
  });
});

test('intake refuses a past forecast and a short pattern, and sends the pattern drawn', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/os/nova');
  await page.getByLabel('Nome', { exact: true }).fill('Tiago Melo');
  await page.getByLabel('Telefone', { exact: true }).fill('11955556666');
  await preencherAparelho(page);
  await page.getByRole('button', { name: 'Padrão' }).click();
  for (const n of [1, 5, 9]) await page.getByRole('button', { name: `Ponto ${n}` }).click();
  await page.getByLabel('Previsão de entrega').fill(diaDaLoja(new Date(), -1));
  await page.getByRole('button', { name: 'Abrir OS' }).click();
  await expect(page.getByText('Ligue pelo menos 4 pontos')).toBeVisible();
  await expect(page.getByText('A previsão não pode ser antes de hoje')).toBeVisible();
  await page.getByRole('button', { name: 'hoje', exact: true }).click();
  await page.getByRole('button', { name: 'Ponto 6' }).click();
  await expect(page.getByTestId('padrao-valor')).toHaveText('0-4-8-5');
  await page.getByRole('button', { name: 'Abrir OS' }).click();
  const numero = await numeroDoAlerta(page);
  const { data } = await loja.api.from('ordens').select('aparelho:aparelhos(senha_tipo, senha_valor)').eq('numero', numero).single();
  expect(data).toMatchObject({ aparelho: { senha_tipo: 'padrao', senha_valor: '0-4-8-5' } });
});

test('an intake whose answer was lost, sent again, opens one order and one customer', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/os/nova');
  const perdidas = await perderPrimeiraResposta(page, '**/rest/v1/rpc/criar_ordem');
  await page.getByLabel('Nome', { exact: true }).fill('Olga Prado');
  await page.getByLabel('Telefone', { exact: true }).fill('11944443333');
  await preencherAparelho(page);
  await page.getByRole('button', { name: 'Abrir OS' }).click();
  await expect(page.getByRole('alert')).toContainText('Sem conexão com o servidor');
  expect(perdidas()).toBe(1);

  // The customer now exists: only the order's id keeps the second send from asking who owns the phone.
  await page.getByRole('button', { name: 'Abrir OS' }).click();
  await expect(page.getByText('OS nº 1 aberta.')).toBeVisible();
  const { data: ordens } = await loja.api.from('ordens').select('numero');
  const { data: clientes } = await loja.api.from('clientes').select('nome');
  expect({ ordens, clientes }).toEqual({ ordens: [{ numero: 1 }], clientes: [{ nome: 'Olga Prado' }] });
});
