import { expect, test } from '@playwright/test';
import { entrar, novaLoja } from '../../e2e/loja';

test('services typed the Brazilian way, their average price and their toggle', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/servicos');
  await expect(page.getByText('Nenhum serviço no catálogo ainda.')).toBeVisible();

  const cadastrar = async (nome: string, preco: string, tempo: string, duracao: string) => {
    await page.getByRole('button', { name: 'Novo serviço' }).click();
    const d = page.getByRole('dialog', { name: 'Novo serviço' });
    await expect(d.getByLabel('Nome')).toBeFocused();
    await d.getByLabel('Nome').fill(nome);
    await d.getByLabel('Preço padrão').fill(preco);
    await d.getByLabel('Tempo (minutos)').fill(tempo);
    await expect(d).toContainText(duracao);
    await d.getByRole('button', { name: 'Salvar' }).click();
    await expect(d).toBeHidden();
  };
  await cadastrar('Troca de tela', '89,90', '150', '2h 30min');
  await cadastrar('Limpeza', '10,10', '45,4', '45min');
  await cadastrar('Diagnóstico', '0', '', 'Opcional');

  const linha = (nome: string) => page.getByRole('row').filter({ hasText: nome });
  await expect(linha('Troca de tela')).toContainText('2h 30min');
  await expect(linha('Troca de tela')).toContainText('R$\u00a089,90');
  await expect(linha('Diagnóstico')).toContainText('—');
  await expect(page.getByRole('region', { name: 'Serviços ativos' })).toContainText('3');
  await expect(page.getByRole('region', { name: 'Preço médio' })).toContainText('R$\u00a050,00');

  const { data } = await loja.api.from('servicos_catalogo').select('nome, preco_padrao, tempo_estimado').order('nome');
  expect(data).toEqual([
    { nome: 'Diagnóstico', preco_padrao: 0, tempo_estimado: null },
    { nome: 'Limpeza', preco_padrao: 10.1, tempo_estimado: 45 },
    { nome: 'Troca de tela', preco_padrao: 89.9, tempo_estimado: 150 },
  ]);

  await page.getByRole('button', { name: 'Editar Limpeza' }).click();
  const editar = page.getByRole('dialog', { name: 'Editar serviço' });
  await expect(editar.getByLabel('Preço padrão')).toHaveValue('10,1');
  await editar.getByLabel('Preço padrão').fill('10.000.000');
  await editar.getByRole('button', { name: 'Salvar' }).click();
  await expect(editar.getByText('O preço vai até R$ 9.999.999,99.')).toBeVisible();
  await editar.getByRole('button', { name: 'Cancelar' }).click();

  await page.getByRole('button', { name: 'Desativar Troca de tela' }).click();
  await expect(linha('Troca de tela')).toBeHidden();
  await expect(page.getByRole('region', { name: 'Preço médio' })).toContainText('R$\u00a010,10');
  await page.getByLabel('Mostrar inativos').check();
  await expect(linha('Troca de tela')).toContainText('(inativo)');
  await page.getByRole('button', { name: 'Reativar Troca de tela' }).click();
  await expect(linha('Troca de tela')).not.toContainText('(inativo)');
  await page.getByRole('searchbox', { name: 'Buscar serviços' }).fill('zzz');
  await expect(page.getByText('Nenhum serviço com esse nome.')).toBeVisible();
});
